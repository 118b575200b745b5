#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A rule about what a mannequin may wear.
class MannequinSetting : public Vessa::Data::ActiveRecord<MannequinSetting> {
public:
    static const SQLite::TableMapping& Schema();

    int MannequinSettingId = 0;
    int FurnitureId = 0;
    std::string ListType;
    std::string DefinitionType;
    int DefinitionId = 0;

    // The values of ListType.
    static constexpr const char* WhiteList = "white";
    static constexpr const char* BlackList = "black";
    // The values of DefinitionType.
    static constexpr const char* Category = "category";
    static constexpr const char* Template = "template";
};

}
