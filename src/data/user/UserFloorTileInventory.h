#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How many pieces of a floor tile the player owns.
class UserFloorTileInventory : public Vessa::Data::ActiveRecord<UserFloorTileInventory>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int FloorTileId = 0;
    DistinctProperty<int> Quantity{this, "Quantity"};
};

}
