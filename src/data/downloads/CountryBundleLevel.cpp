/*
 * Maps the table country_bundle_level to the members of CountryBundleLevel on first use.
 */
#include "data/downloads/CountryBundleLevel.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& CountryBundleLevel::Schema()
{
    using enum SQLite::ColumnFlags;
    // The key is the text of the country code, so a country has at most one row.
    static const std::vector<SQLite::Column> Columns{
        {"country_code", &CountryBundleLevel::CountryCode, PrimaryKey},
        {"bundle_level_ahead", &CountryBundleLevel::BundleLevelAhead},
    };
    static const SQLite::TableMapping Table("country_bundle_level", Columns);
    return Table;
}

}
