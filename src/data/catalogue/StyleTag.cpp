/*
 * Maps the style_tag table, in which a row ties a tag and its score to an object named by type and
 * id together.
 */
#include "data/catalogue/StyleTag.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& StyleTag::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"style_tag_id", &StyleTag::StyleTagId, PrimaryKey},
        {"object_type", &StyleTag::ObjectType, Indexed},
        {"object_id", &StyleTag::ObjectId},
        {"tag_name", &StyleTag::TagName, Indexed},
        {"score", &StyleTag::Score},
    };
    static const SQLite::TableMapping Table("style_tag", Columns);
    return Table;
}

std::string StyleTag::ObjectTypeName(ObjectTypeEnum type)
{
    // None, like a number outside the enum, falls to the default and gets the empty text.
    switch (type) {
    case ObjectTypeEnum::Character: return "character";
    case ObjectTypeEnum::Product: return "product";
    case ObjectTypeEnum::Furniture: return "furniture";
    default: return "";
    }
}

}
