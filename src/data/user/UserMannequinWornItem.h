#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// One item of the outfit of a placed mannequin.
class UserMannequinWornItem : public Vessa::Data::ActiveRecord<UserMannequinWornItem>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserMannequinWornItemId = 0;
    DistinctProperty<int> UserFurnitureId{this, "UserFurnitureId"};
    DistinctProperty<int> ItemId{this, "ItemId"};
};

}
