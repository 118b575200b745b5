/*
 * Maps the table ads_offer_content to the members of AdsOfferContent on first use.
 */
#include "data/economy/AdsOfferContent.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& AdsOfferContent::Schema()
{
    using enum SQLite::ColumnFlags;
    // reward_min and reward_max are stored as they come: nothing here checks that the first is not
    // above the second.
    static const std::vector<SQLite::Column> Columns{
        {"ads_offer_content_id", &AdsOfferContent::AdsOfferContentId, PrimaryKey},
        {"type", &AdsOfferContent::Type},
        {"name", &AdsOfferContent::Name},
        {"reward_min", &AdsOfferContent::RewardMin},
        {"reward_max", &AdsOfferContent::RewardMax},
        {"random_rate", &AdsOfferContent::RandomRate},
    };
    static const SQLite::TableMapping Table("ads_offer_content", Columns);
    return Table;
}

}
