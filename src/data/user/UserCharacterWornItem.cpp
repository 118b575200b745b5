/*
 * Binds outfits to the user_character_worn_item table, one row for each item. An outfit is the set
 * of rows with the same user_character_id.
 */
#include "data/user/UserCharacterWornItem.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserCharacterWornItem::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_character_worn_item_id", &UserCharacterWornItem::UserCharacterWornItemId, AutoKey},
        {"user_character_id", &UserCharacterWornItem::UserCharacterId, Indexed},
        {"item_id", &UserCharacterWornItem::ItemId, Indexed},
    };
    static const SQLite::TableMapping Table("user_character_worn_item", Columns);
    return Table;
}

}
