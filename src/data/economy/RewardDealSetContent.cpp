/*
 * Maps the reward_deal_set_content table, whose rows are the things that reward deals give.
 */
#include "data/economy/RewardDealSetContent.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& RewardDealSetContent::Schema()
{
    using enum SQLite::ColumnFlags;
    // reward_deal_set_id names the owning RewardDealSet and is indexed, as several rows can belong
    // to one set.
    static const std::vector<SQLite::Column> Columns{
        {"reward_deal_set_content_id", &RewardDealSetContent::RewardDealSetContentId, AutoKey},
        {"reward_deal_set_id", &RewardDealSetContent::RewardDealSetId, Indexed},
        {"content_type", &RewardDealSetContent::ContentTypeName},
        {"content_id", &RewardDealSetContent::ContentId},
        {"quantity", &RewardDealSetContent::Quantity},
    };
    static const SQLite::TableMapping Table("reward_deal_set_content", Columns);
    return Table;
}

}
