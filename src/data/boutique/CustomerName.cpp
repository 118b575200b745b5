/*
 * Ties the customer_name columns to the fields of CustomerName, in one mapping built on first use.
 */
#include "data/boutique/CustomerName.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& CustomerName::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"customer_name_id", &CustomerName::CustomerNameId, PrimaryKey},
        {"name", &CustomerName::Name},
    };
    static const SQLite::TableMapping Table("customer_name", Columns);
    return Table;
}

}
