#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// One item, pose or expression that a character of the game data is trying on.
class TempCharacterEquipped : public Vessa::Data::ActiveRecord<TempCharacterEquipped>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int TempCharacterEquippedId = 0;
    DistinctProperty<int> CharacterId{this, "CharacterId"};
    /// "item", "pose" or "expression".
    DistinctProperty<std::string> EquipType{this, "EquipType"};
    DistinctProperty<int> EquipId{this, "EquipId"};
};

}
