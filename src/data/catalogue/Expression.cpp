/*
 * Builds the expression table's mapping from two columns of its own plus those that
 * DressupAnimation shares.
 */
#include "data/catalogue/Expression.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Expression::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns = [] {
        std::vector<SQLite::Column> columns{
            {"expression_id", &Expression::ExpressionId, PrimaryKey},
            {"face_animation_asset_id", &Expression::FaceAnimationAssetId, Indexed},
        };
        // Appended last, since SharedColumns() holds the columns that follow the row's own.
        std::ranges::move(SharedColumns(), std::back_inserter(columns));
        return columns;
    }();
    static const SQLite::TableMapping Table("expression", Columns);
    return Table;
}

}
