/*
 * Declares a boutique of the player as an observable row, in which each stored member except the
 * key is a property tied to this object.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// A boutique that the player owns.
class UserBoutique : public Vessa::Data::ActiveRecord<UserBoutique>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserBoutiqueId = 0;
    // Identifies the boutique, while UserBoutiqueId numbers the row; a lookup must not mix them
    // up.
    DistinctProperty<int> BoutiqueId{this, "BoutiqueId"};
    DistinctProperty<std::string> WallpaperIdGrid{this, "WallpaperIdGrid"};
    DistinctProperty<std::string> FloorTileIdGrid{this, "FloorTileIdGrid"};
    DistinctProperty<int> RackCapacity{this, "RackCapacity"};
    DistinctProperty<int> TableCapacity{this, "TableCapacity"};
    DistinctProperty<int> BoutiqueLevel{this, "BoutiqueLevel"};
};

}
