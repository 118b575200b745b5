/*
 * Builds the pose table's mapping from the pose's own columns and the ones shared with
 * expressions.
 */
#include "data/catalogue/Pose.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Pose::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns = [] {
        std::vector<SQLite::Column> columns{
            {"pose_id", &Pose::PoseId, PrimaryKey},
            {"face_animation_asset_id", &Pose::FaceAnimationAssetId, Indexed | NeverRead},
            {"body_animation_asset_id", &Pose::BodyAnimationAssetId, Indexed},
        };
        // Shared columns come after the pose's own, as in the table; moving them avoids copying
        // each one.
        std::ranges::move(SharedColumns(), std::back_inserter(columns));
        return columns;
    }();
    static const SQLite::TableMapping Table("pose", Columns);
    return Table;
}

}
