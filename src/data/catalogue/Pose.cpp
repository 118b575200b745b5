#include "data/catalogue/Pose.h"

#include "data/ContestLock.h"
#include "data/DownloadCheck.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Pose::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"pose_id", &Pose::PoseId, PrimaryKey},
        {"face_animation_asset_id", &Pose::FaceAnimationAssetId, Indexed | NeverRead},
        {"body_animation_asset_id", &Pose::BodyAnimationAssetId, Indexed},
        {"deal_id", &Pose::DealId},
        {"unlock_level", &Pose::UnlockLevel},
        {"coin_cost", &Pose::CoinCost},
        {"gem_cost", &Pose::GemCost},
        {"name", &Pose::Name},
        {"is_hidden", &Pose::IsHidden},
        {"unlock_quest_id", &Pose::UnlockQuestId, Indexed},
        {"quest_event_id", &Pose::QuestEventId},
    };
    static const SQLite::TableMapping Table("pose", Columns);
    return Table;
}

bool Pose::IsUsedPose() const
{
    return ContestLock::IsLocked(UnlockTypeEnum::Pose, PoseId);
}

bool Pose::HasFiles() const
{
    return AreFilesDownloaded({GetThumbnail(), StreamingAssetPath()});
}

}
