#include "data/boutique/Manufacturer.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Manufacturer::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"manufacturer_id", &Manufacturer::ManufacturerId, PrimaryKey},
        {"sprite_name", &Manufacturer::SpriteName},
        {"display_name", &Manufacturer::DisplayName},
        {"order", &Manufacturer::Order},
        {"unlock_level", &Manufacturer::UnlockLevel},
    };
    static const SQLite::TableMapping Table("manufacturer", Columns);
    return Table;
}

}
