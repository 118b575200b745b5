#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How many pieces of a furniture the player owns.
class UserFurnitureInventory : public Vessa::Data::ActiveRecord<UserFurnitureInventory>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int FurnitureId = 0;
    DistinctProperty<int> Quantity{this, "Quantity"};
};

}
