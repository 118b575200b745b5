#include "data/catalogue/AppLibrary3DLayerConflict.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& AppLibrary3DLayerConflict::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"app_library_3d_layer_conflict_id", &AppLibrary3DLayerConflict::AppLibrary3DLayerConflictId, PrimaryKey},
        {"app_library_3d_layer_1_id", &AppLibrary3DLayerConflict::AppLibrary3DLayer1Id, Indexed},
        {"app_library_3d_layer_2_id", &AppLibrary3DLayerConflict::AppLibrary3DLayer2Id, Indexed},
    };
    static const SQLite::TableMapping Table("app_library_3d_layer_conflict", Columns);
    return Table;
}

}
