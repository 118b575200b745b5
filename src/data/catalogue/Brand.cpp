#include "data/catalogue/Brand.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Brand::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"brand_id", &Brand::BrandId, PrimaryKey}, {"sprite_name", &Brand::SpriteName},
        {"display_name", &Brand::DisplayName},     {"order", &Brand::Order},
        {"unlock_level", &Brand::UnlockLevel},     {"boutique_id", &Brand::BoutiqueId, Indexed},
        {"can_dressup", &Brand::CanDressup},
    };
    static const SQLite::TableMapping Table("brand", Columns);
    return Table;
}

}
