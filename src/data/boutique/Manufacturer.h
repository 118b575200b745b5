#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A maker of furniture, wallpapers or floor tiles.
class Manufacturer : public Vessa::Data::ActiveRecord<Manufacturer> {
public:
    static const SQLite::TableMapping& Schema();

    int ManufacturerId = 0;
    std::string SpriteName;
    std::string DisplayName;
    int Order = 0;
    int UnlockLevel = 0;

    static constexpr int FloorTileId = 5;
    static constexpr int WallpaperId = 6;

    std::string ImagePath() const { return fmt::format("Brand/{}.png", SpriteName); }
    std::string SmallImagePath() const { return fmt::format("Brand/{}_small.png", SpriteName); }
    std::string ManufacturerImagePath() const { return "Images/2x/" + ImagePath(); }
    std::string ManufacturerSmallImagePath() const { return "Images/2x/" + SmallImagePath(); }
};

}
