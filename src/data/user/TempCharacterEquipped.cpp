/*
 * Binds what characters are trying on to the temp_character_equipped table, one row for each item,
 * pose or expression. equip_type tells what equip_id refers to, so the two must be read together.
 */
#include "data/user/TempCharacterEquipped.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& TempCharacterEquipped::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"temp_character_equipped_id", &TempCharacterEquipped::TempCharacterEquippedId, AutoKey},
        {"character_id", &TempCharacterEquipped::CharacterId, Indexed},
        {"equip_type", &TempCharacterEquipped::EquipType, Indexed},
        {"equip_id", &TempCharacterEquipped::EquipId},
    };
    static const SQLite::TableMapping Table("temp_character_equipped", Columns);
    return Table;
}

}
