#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How many pieces of a wallpaper the player owns.
class UserWallpaperInventory : public Vessa::Data::ActiveRecord<UserWallpaperInventory>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int WallpaperId = 0;
    DistinctProperty<int> Quantity{this, "Quantity"};
};

}
