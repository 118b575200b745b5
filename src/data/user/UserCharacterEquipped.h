#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// The pose or expression that a character of the player holds.
class UserCharacterEquipped : public Vessa::Data::ActiveRecord<UserCharacterEquipped>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserCharacterEquippedId = 0;
    DistinctProperty<int> UserCharacterId{this, "UserCharacterId"};
    /// "pose" or "expression".
    DistinctProperty<std::string> EquipType{this, "EquipType"};
    DistinctProperty<int> EquipId{this, "EquipId"};
};

}
