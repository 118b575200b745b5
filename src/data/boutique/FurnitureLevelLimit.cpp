#include "data/boutique/FurnitureLevelLimit.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& FurnitureLevelLimit::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"furniture_level_limit_id", &FurnitureLevelLimit::FurnitureLevelLimitId, PrimaryKey},
        {"furniture_id", &FurnitureLevelLimit::FurnitureId, Indexed},
        {"user_level", &FurnitureLevelLimit::UserLevel, Indexed},
        {"count", &FurnitureLevelLimit::Count},
    };
    static const SQLite::TableMapping Table("furniture_level_limit", Columns);
    return Table;
}

}
