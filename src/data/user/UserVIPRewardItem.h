#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "data/UnlockType.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How many the player has received of one reward of a VIP level.
class UserVIPRewardItem : public Vessa::Data::ActiveRecord<UserVIPRewardItem>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserVIPRewardItemId = 0;
    DistinctProperty<int> VIPLevel{this, "VIPLevel"};
    /// An unlock type name.
    DistinctProperty<std::string> ItemType{this, "ItemType"};
    DistinctProperty<int> ItemId{this, "ItemId"};
    DistinctProperty<int> ItemQuantity{this, "ItemQuantity"};

    static std::string GetUnlockType(UnlockTypeEnum type) { return UnlockTypeName(type); }
    static UnlockTypeEnum GetUnlockTypeEnum(std::string_view name) { return UnlockTypeOf(name); }
};

}
