/*
 * Maps the iap table of store products to Iap, with iap_id as the key.
 */
#include "data/economy/Iap.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Iap::Schema()
{
    using enum SQLite::ColumnFlags;
    // Type is flagged Indexed, the one column besides the key to carry a flag.
    static const std::vector<SQLite::Column> Columns{
        {"iap_id", &Iap::IapId, PrimaryKey},
        {"type", &Iap::Type, Indexed},
        {"cost", &Iap::Cost},
        {"gain", &Iap::Gain},
        {"description", &Iap::Description},
        {"sku", &Iap::Sku},
    };
    static const SQLite::TableMapping Table("iap", Columns);
    return Table;
}

}
