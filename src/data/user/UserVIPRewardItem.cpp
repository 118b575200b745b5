/*
 * Maps received VIP rewards to their table. The row has its own key, so one level can have several
 * rows, told apart by item type and item id.
 */
#include "data/user/UserVIPRewardItem.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserVIPRewardItem::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_vip_reward_item_id", &UserVIPRewardItem::UserVIPRewardItemId, AutoKey},
        {"vip_level", &UserVIPRewardItem::VIPLevel},
        {"item_type", &UserVIPRewardItem::ItemType},
        {"item_id", &UserVIPRewardItem::ItemId},
        {"item_quantity", &UserVIPRewardItem::ItemQuantity},
    };
    static const SQLite::TableMapping Table("user_vip_reward_item", Columns);
    return Table;
}

}
