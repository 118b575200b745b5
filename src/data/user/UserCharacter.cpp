/*
 * Binds the player's characters to the user_character table. Character has no column, so reading a
 * row does not fill it.
 */
#include "data/user/UserCharacter.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserCharacter::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_character_id", &UserCharacter::UserCharacterId, AutoKey},
        {"character_id", &UserCharacter::CharacterId, Indexed},
    };
    static const SQLite::TableMapping Table("user_character", Columns);
    return Table;
}

}
