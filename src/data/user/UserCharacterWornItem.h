#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// One item of the outfit of a character of the player.
class UserCharacterWornItem : public Vessa::Data::ActiveRecord<UserCharacterWornItem>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserCharacterWornItemId = 0;
    DistinctProperty<int> UserCharacterId{this, "UserCharacterId"};
    DistinctProperty<int> ItemId{this, "ItemId"};
};

}
