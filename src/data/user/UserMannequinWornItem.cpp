/*
 * Maps each worn item to a row with its own id, so one mannequin can have several rows, found
 * through the indexed user_furniture_id.
 */
#include "data/user/UserMannequinWornItem.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserMannequinWornItem::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_mannequin_worn_item_id", &UserMannequinWornItem::UserMannequinWornItemId, AutoKey},
        {"user_furniture_id", &UserMannequinWornItem::UserFurnitureId, Indexed},
        {"item_id", &UserMannequinWornItem::ItemId, Indexed},
    };
    static const SQLite::TableMapping Table("user_mannequin_worn_item", Columns);
    return Table;
}

}
