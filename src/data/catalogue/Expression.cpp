#include "data/catalogue/Expression.h"

#include "data/ContestLock.h"
#include "data/DownloadCheck.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Expression::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"expression_id", &Expression::ExpressionId, PrimaryKey},
        {"face_animation_asset_id", &Expression::FaceAnimationAssetId, Indexed},
        {"deal_id", &Expression::DealId},
        {"unlock_level", &Expression::UnlockLevel},
        {"coin_cost", &Expression::CoinCost},
        {"gem_cost", &Expression::GemCost},
        {"name", &Expression::Name},
        {"is_hidden", &Expression::IsHidden},
        {"unlock_quest_id", &Expression::UnlockQuestId, Indexed},
        {"quest_event_id", &Expression::QuestEventId},
    };
    static const SQLite::TableMapping Table("expression", Columns);
    return Table;
}

bool Expression::IsUsedExpression() const
{
    return ContestLock::IsLocked(UnlockTypeEnum::Expression, ExpressionId);
}

bool Expression::HasFiles() const
{
    return AreFilesDownloaded({GetThumbnail(), StreamingAssetPath()});
}

}
