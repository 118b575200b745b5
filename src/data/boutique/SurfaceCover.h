#pragma once

#include "data/ActiveRecord.h"
#include "data/DownloadCheck.h"
#include "data/IAssetTag.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"
#include "data/catalogue/MetaCategory.h"

namespace Korrin::Models::DB {

/// What a wallpaper and a floor tile share: a covering of the boutique's walls or floor that the catalogue prices,
/// tags and unlocks alike. `Row` adds its id and its other columns, and names its `Thumbnail()`, the `Files()` that it
/// needs on the device, its brand, type and unlock type.
template <class Row>
class SurfaceCover : public Vessa::Data::ActiveRecord<Row>, public IAssetTag, public IUnlockableElement {
public:
    std::string DisplayName;
    int CollectionId = 0;
    int DealId = 0;
    int CoinCost = 0;
    int GemCost = 0;
    int UnlockLevel = 0;
    int UnlockQuestId = 0;
    bool IsHidden = false;
    int ColorTagId1 = 0;
    int ColorTagId2 = 0;
    int ColorTagId3 = 0;
    int FeatureTagId1 = 0;
    int FeatureTagId2 = 0;
    int FeatureTagId3 = 0;
    int FeatureTagId4 = 0;
    int FeatureTagId5 = 0;
    int FeatureTagId6 = 0;
    int QuestEventId = 0;

    /// Once its files are there, it stays downloaded.
    bool IsObjectDownloaded() const
    {
        _isDownloaded = _isDownloaded || AreFilesDownloaded(static_cast<const Row&>(*this).Files());
        return _isDownloaded;
    }

    ColorTagIds GetColorTagIds() const override { return {ColorTagId1, ColorTagId2, ColorTagId3}; }
    FeatureTagIds GetFeatureTagIds() const override
    {
        return {FeatureTagId1, FeatureTagId2, FeatureTagId3, FeatureTagId4, FeatureTagId5, FeatureTagId6};
    }
    int GetMetaCategoryId() const override { return MetaCategory::WallOrFloorId; }
    int GetCollectionId() const override { return CollectionId; }
    int GetDealId() const override { return DealId; }
    int GetSpecificId() const override { return GetUnlockId(); }
    bool GetIsHidden() const override { return IsHidden; }

protected:
    /// From the name to the unlocking quest, in the table's order.
    static std::vector<SQLite::Column> PriceColumns()
    {
        using enum SQLite::ColumnFlags;
        return {
            {"display_name", &SurfaceCover::DisplayName},
            {"collection_id", &SurfaceCover::CollectionId},
            {"deal_id", &SurfaceCover::DealId},
            {"coin_cost", &SurfaceCover::CoinCost},
            {"gem_cost", &SurfaceCover::GemCost},
            {"unlock_level", &SurfaceCover::UnlockLevel},
            {"unlock_quest_id", &SurfaceCover::UnlockQuestId, Indexed},
        };
    }

    /// From the hidden flag to the quest event, in the table's order.
    static std::vector<SQLite::Column> TagColumns()
    {
        return {
            {"is_hidden", &SurfaceCover::IsHidden},
            {"color_tag_id_1", &SurfaceCover::ColorTagId1},
            {"color_tag_id_2", &SurfaceCover::ColorTagId2},
            {"color_tag_id_3", &SurfaceCover::ColorTagId3},
            {"feature_tag_id_1", &SurfaceCover::FeatureTagId1},
            {"feature_tag_id_2", &SurfaceCover::FeatureTagId2},
            {"feature_tag_id_3", &SurfaceCover::FeatureTagId3},
            {"feature_tag_id_4", &SurfaceCover::FeatureTagId4},
            {"feature_tag_id_5", &SurfaceCover::FeatureTagId5},
            {"feature_tag_id_6", &SurfaceCover::FeatureTagId6},
            {"quest_event_id", &SurfaceCover::QuestEventId},
        };
    }

    /// The row's columns, in the table's order: its own first ones, the prices, its own middle ones and the tags.
    static std::vector<SQLite::Column> Columns(std::vector<SQLite::Column> first, std::vector<SQLite::Column> middle)
    {
        std::ranges::move(PriceColumns(), std::back_inserter(first));
        std::ranges::move(middle, std::back_inserter(first));
        std::ranges::move(TagColumns(), std::back_inserter(first));
        return first;
    }

private:
    mutable bool _isDownloaded = false;
};

}
