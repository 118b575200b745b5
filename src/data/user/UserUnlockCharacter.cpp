/*
 * Maps an unlocked character to its table and offers setters that change one property and save at
 * once.
 */
#include "data/user/UserUnlockCharacter.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserUnlockCharacter::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_unlock_character_id", &UserUnlockCharacter::UserUnlockCharacterId, AutoKey},
        {"unlock_id", &UserUnlockCharacter::UnlockId, Indexed},
        {"state", &UserUnlockCharacter::State},
        {"boutique_id", &UserUnlockCharacter::BoutiqueId},
        {"state_end_date", &UserUnlockCharacter::StateEndDate},
    };
    static const SQLite::TableMapping Table("user_unlock_character", Columns);
    return Table;
}

// Takes a plain int and does not check it, because State can also hold a quest's shopper action.
// BoutiqueId and StateEndDate stay as they were, so a caller that changes them too saves once for
// each.
void UserUnlockCharacter::UpdateState(int state)
{
    State = state;
    Save();
}

void UserUnlockCharacter::UpdateBoutiqueId(int boutiqueId)
{
    BoutiqueId = boutiqueId;
    Save();
}

void UserUnlockCharacter::UpdateStateEndDate(DateTime date)
{
    StateEndDate = date;
    Save();
}

}
