/*
 * Maps the reward_deal_set table to RewardDealSet, the links of the reward chain.
 */
#include "data/economy/RewardDealSet.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& RewardDealSet::Schema()
{
    using enum SQLite::ColumnFlags;
    // The place in the chain has its own column, reward_deal_set_order, so it need not follow the
    // ids.
    static const std::vector<SQLite::Column> Columns{
        {"reward_deal_set_id", &RewardDealSet::RewardDealSetId, PrimaryKey},
        {"display_name", &RewardDealSet::DisplayName},
        {"unlock_level", &RewardDealSet::UnlockLevel},
        {"reward_deal_set_order", &RewardDealSet::RewardDealSetOrder},
        {"reward_gem", &RewardDealSet::RewardGem},
    };
    static const SQLite::TableMapping Table("reward_deal_set", Columns);
    return Table;
}

}
