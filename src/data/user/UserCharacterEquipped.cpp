/*
 * Binds poses and expressions to the user_character_equipped table. Rows belong to a
 * user_character_id, the key of user_character, and not to a character_id as in
 * temp_character_equipped.
 */
#include "data/user/UserCharacterEquipped.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserCharacterEquipped::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_character_equipped_id", &UserCharacterEquipped::UserCharacterEquippedId, AutoKey},
        {"user_character_id", &UserCharacterEquipped::UserCharacterId, Indexed},
        {"equip_type", &UserCharacterEquipped::EquipType, Indexed},
        {"equip_id", &UserCharacterEquipped::EquipId},
    };
    static const SQLite::TableMapping Table("user_character_equipped", Columns);
    return Table;
}

}
