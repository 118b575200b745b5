/*
 * Maps the table ads_offer_type to the members of AdsOfferType on first use.
 */
#include "data/economy/AdsOfferType.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& AdsOfferType::Schema()
{
    using enum SQLite::ColumnFlags;
    // The type number is itself the key, so two rows cannot describe the same type.
    static const std::vector<SQLite::Column> Columns{
        {"type", &AdsOfferType::Type, PrimaryKey},           {"name", &AdsOfferType::Name},
        {"description", &AdsOfferType::Description},         {"random_rate", &AdsOfferType::RandomRate},
        {"show_up_interval", &AdsOfferType::ShowUpInterval}, {"show_up_duration", &AdsOfferType::ShowUpDuration},
    };
    static const SQLite::TableMapping Table("ads_offer_type", Columns);
    return Table;
}

}
