/*
 * Maps the first order and first stocking times of a product to its table, one row for each
 * product id.
 */
#include "data/user/UserProduct.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserProduct::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"product_id", &UserProduct::ProductId, PrimaryKey},
        {"first_order_time", &UserProduct::FirstOrderTime},
        {"first_rack_time", &UserProduct::FirstRackTime},
    };
    static const SQLite::TableMapping Table("user_product", Columns);
    return Table;
}

}
