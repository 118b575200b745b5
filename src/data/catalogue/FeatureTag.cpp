/*
 * Maps the key and label of a feature_tag row; the icon has no column, as its path follows from
 * the key.
 */
#include "data/catalogue/FeatureTag.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& FeatureTag::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"feature_tag_id", &FeatureTag::FeatureTagId, PrimaryKey},
        {"display_name", &FeatureTag::DisplayName},
    };
    static const SQLite::TableMapping Table("feature_tag", Columns);
    return Table;
}

}
