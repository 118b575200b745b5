#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// A character that may appear in the player's boutiques.
class UserUnlockCharacter : public Vessa::Data::ActiveRecord<UserUnlockCharacter>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserUnlockCharacterId = 0;
    /// The character's id.
    DistinctProperty<int> UnlockId{this, "UnlockId"};
    /// Active, Deactivated or the shopper action of a quest.
    DistinctProperty<int> State{this, "State"};
    /// 0 for every boutique.
    DistinctProperty<int> BoutiqueId{this, "BoutiqueId"};
    DistinctProperty<DateTime> StateEndDate{this, "StateEndDate"};

    static constexpr int Active = 1;
    static constexpr int Deactivated = 2;

    // Each of these saves the row.
    void UpdateState(int state);
    void UpdateBoutiqueId(int boutiqueId);
    void UpdateStateEndDate(DateTime date);
};

}
