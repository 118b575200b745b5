#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Enum.h"

namespace Korrin::Models::DB {

enum class StyleObjectType { None, Character, Product, Furniture };
DESCRIBE_ENUM(StyleObjectType, None, Character, Product, Furniture)

/// How strongly a character, product or furniture carries a style.
class StyleTag : public Vessa::Data::ActiveRecord<StyleTag> {
public:
    static const SQLite::TableMapping& Schema();

    int StyleTagId = 0;
    std::string ObjectType;
    int ObjectId = 0;
    std::string TagName;
    int Score = 0;

    using ObjectTypeEnum = StyleObjectType;

    /// The text that ObjectType holds for that kind; empty for None.
    static std::string ObjectTypeName(ObjectTypeEnum type);
};

}
