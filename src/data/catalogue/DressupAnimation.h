#pragma once

#include "data/ActiveRecord.h"
#include "data/ContestLock.h"
#include "data/DownloadCheck.h"
#include "data/IDressupObject.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// What a pose and an expression share: an animation that a character can be given in dress-up, unlocked, bought and
/// shown alike. `Row` adds its id, its animation and the columns before these, and names its `Thumbnail()`,
/// `StreamingAssetPath()` and unlock type.
template <class Row> class DressupAnimation : public Vessa::Data::ActiveRecord<Row>, public IDressupObject {
public:
    int DealId = 0;
    int UnlockLevel = 0;
    int CoinCost = 0;
    int GemCost = 0;
    std::string Name;
    bool IsHidden = false;
    int UnlockQuestId = 0;
    int QuestEventId = 0;

    /// Whether it was entered in a contest too recently to be used again.
    bool IsUsed() const { return ContestLock::IsLocked(GetUnlockType(), GetUnlockId()); }

    int GetSortId() const override { return GetUnlockId(); }
    int GetUnlockLevel() const override { return UnlockLevel; }
    int GetUnlockQuestId() const override { return UnlockQuestId; }
    int GetQuestEventId() const override { return QuestEventId; }
    std::string GetName() const override { return Name; }
    bool GetIsHidden() const override { return IsHidden; }
    bool RequiresPurchaseInDressup() const override { return GemCost > 0 || CoinCost > 0; }
    std::string GetThumbnail() const override { return "Images/2x/" + Self().Thumbnail(); }

protected:
    /// The columns that follow the row's own, in the table's order.
    static std::vector<SQLite::Column> SharedColumns()
    {
        using enum SQLite::ColumnFlags;
        return {
            {"deal_id", &DressupAnimation::DealId},
            {"unlock_level", &DressupAnimation::UnlockLevel},
            {"coin_cost", &DressupAnimation::CoinCost},
            {"gem_cost", &DressupAnimation::GemCost},
            {"name", &DressupAnimation::Name},
            {"is_hidden", &DressupAnimation::IsHidden},
            {"unlock_quest_id", &DressupAnimation::UnlockQuestId, Indexed},
            {"quest_event_id", &DressupAnimation::QuestEventId},
        };
    }

    bool HasFiles() const override { return AreFilesDownloaded({GetThumbnail(), Self().StreamingAssetPath()}); }

private:
    const Row& Self() const { return static_cast<const Row&>(*this); }
};

}
