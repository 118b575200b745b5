/*
 * Holds a group's label and sprite, and names the ids that code refers to.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A group of categories or furniture types.
class MetaCategory : public Vessa::Data::ActiveRecord<MetaCategory> {
public:
    static const SQLite::TableMapping& Schema();

    int MetaCategoryId = 0;
    std::string DisplayName;
    std::string SpriteName;

    // These ids stand for rows of the table, so both must change together.
    static constexpr int FashionId = 1;
    static constexpr int BeautyId = 2;
    static constexpr int FurnitureId = 3;
    static constexpr int WallOrFloorId = 4;
    static constexpr int DisplayId = 5;
    static constexpr int AccessoriesId = 6;

    // Goes by sprite name, not id.
    std::string ImagePath() const { return fmt::format("MetaCategory/{}.png", SpriteName); }
};

}
