/*
 * Maps the test_asset table, tying each row's own key to the item it puts forward, the asset type
 * and the hidden flag.
 */
#include "data/catalogue/TestAsset.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& TestAsset::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"test_asset_id", &TestAsset::TestAssetId, AutoKey},
        {"item_id", &TestAsset::ItemId, Indexed},
        {"asset_type", &TestAsset::AssetType},
        {"is_hidden", &TestAsset::IsHidden},
    };
    static const SQLite::TableMapping Table("test_asset", Columns);
    return Table;
}

}
