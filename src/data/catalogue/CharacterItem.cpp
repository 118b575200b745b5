/*
 * Binds the three columns of the character_item table to the class's fields, in a mapping built on
 * the first Schema() call and reused afterwards.
 */
#include "data/catalogue/CharacterItem.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& CharacterItem::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"character_item_id", &CharacterItem::CharacterItemId, PrimaryKey},
        {"character_id", &CharacterItem::CharacterId, Indexed},
        {"item_id", &CharacterItem::ItemId, Indexed},
    };
    static const SQLite::TableMapping Table("character_item", Columns);
    return Table;
}

}
