#include "data/boutique/Wallpaper.h"

#include "data/DownloadCheck.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Wallpaper::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"wallpaper_id", &Wallpaper::WallpaperId, PrimaryKey},
        {"wallpaper_name", &Wallpaper::WallpaperName},
        {"display_name", &Wallpaper::DisplayName},
        {"collection_id", &Wallpaper::CollectionId},
        {"deal_id", &Wallpaper::DealId},
        {"coin_cost", &Wallpaper::CoinCost},
        {"gem_cost", &Wallpaper::GemCost},
        {"unlock_level", &Wallpaper::UnlockLevel},
        {"unlock_quest_id", &Wallpaper::UnlockQuestId, Indexed},
        {"bundle_name", &Wallpaper::BundleName},
        {"resource_path", &Wallpaper::ResourcePath},
        {"streaming_bundle_filename", &Wallpaper::StreamingBundleFilename},
        {"boutique_id", &Wallpaper::BoutiqueId, Indexed},
        {"is_hidden", &Wallpaper::IsHidden},
        {"color_tag_id_1", &Wallpaper::ColorTagId1},
        {"color_tag_id_2", &Wallpaper::ColorTagId2},
        {"color_tag_id_3", &Wallpaper::ColorTagId3},
        {"feature_tag_id_1", &Wallpaper::FeatureTagId1},
        {"feature_tag_id_2", &Wallpaper::FeatureTagId2},
        {"feature_tag_id_3", &Wallpaper::FeatureTagId3},
        {"feature_tag_id_4", &Wallpaper::FeatureTagId4},
        {"feature_tag_id_5", &Wallpaper::FeatureTagId5},
        {"feature_tag_id_6", &Wallpaper::FeatureTagId6},
        {"quest_event_id", &Wallpaper::QuestEventId},
    };
    static const SQLite::TableMapping Table("wallpaper", Columns);
    return Table;
}

bool Wallpaper::IsObjectDownloaded() const
{
    _isDownloaded = _isDownloaded || AreFilesDownloaded({WallpaperThumbnail(), StreamingBundleGgl()});
    return _isDownloaded;
}

}
