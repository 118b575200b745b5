#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// A character whose outfit the player keeps: the avatar or a member of staff.
class UserCharacter : public Vessa::Data::ActiveRecord<UserCharacter>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserCharacterId = 0;
    DistinctProperty<int> CharacterId{this, "CharacterId"};

    /// Not stored; UserDataService attaches it.
    Ptr<DB::Character> Character;
};

}
