/*
 * Maps the boutique table and answers what depends on a boutique's id, on its time window and on
 * its downloaded files. The window tests share one clock, WindowNow, which means something only
 * once the server's start time is ready, so both check that first. The download test remembers
 * success in the row.
 */
#include "data/boutique/Boutique.h"

#include "data/DownloadCheck.h"
#include "data/RowServices.h"
#include "foundation/time/GameTime.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace Korrin::Models::DB {

using Vessa::GameTime;

const SQLite::TableMapping& Boutique::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"boutique_id", &Boutique::BoutiqueId, AutoKey},
        {"boutique_name", &Boutique::BoutiqueName},
        {"boutique_name_short", &Boutique::BoutiqueNameShort},
        {"size_x", &Boutique::SizeX},
        {"size_z", &Boutique::SizeZ},
        {"customer_capacity", &Boutique::CustomerCapacity},
        {"floor_tile_prefab", &Boutique::FloorTilePrefab},
        {"floor_tile_bundle_path", &Boutique::FloorTileBundlePath},
        {"unlock_level", &Boutique::UnlockLevel},
        {"default_wallpaper_id", &Boutique::DefaultWallpaperId},
        {"default_tile_id", &Boutique::DefaultTileId},
        {"default_wallpaper_id_grid", &Boutique::DefaultWallpaperIdGrid},
        {"default_floor_tile_id_grid", &Boutique::DefaultFloorTileIdGrid},
        {"scene_name", &Boutique::SceneName},
        {"streaming_bundle_filename", &Boutique::StreamingBundleFilename},
        {"shop_streaming_bundle_filename", &Boutique::ShopStreamingBundleFilename},
        {"shop_prefab", &Boutique::ShopPrefab},
        {"starting_capacity", &Boutique::StartingCapacity},
        {"capacity_cost_factor_1", &Boutique::CapacityCostFactor1},
        {"capacity_cost_factor_2", &Boutique::CapacityCostFactor2},
        {"unlock_coin", &Boutique::UnlockCoin},
        {"unlock_gem", &Boutique::UnlockGem},
        {"start_time", &Boutique::StartTime},
        {"end_time", &Boutique::EndTime},
    };
    static const SQLite::TableMapping Table("boutique", Columns);
    return Table;
}

std::string Boutique::ShopThumbnailPath() const
{
    // Ids 10, 11 and 14 upwards have a path, as in "Shop/thumbnail/14.png"; 12 and 13 give an
    // empty one.
    const bool isDownloadable = BoutiqueId == 10 || BoutiqueId == 11 || BoutiqueId >= 14;
    return isDownloadable ? fmt::format("Shop/thumbnail/{}.png", BoutiqueId) : "";
}

std::string Boutique::ShopBGMusicPath() const
{
    return BoutiqueId >= 14 ? fmt::format("Shop/bgmusic/{}.mp3", BoutiqueId) : "";
}

namespace {

/// The window's present: the server's date as it answered, plus the session's play and pauses since its start.
DateTime WindowNow()
{
    return GameTime::StartGameServerTime().AddSeconds(
        static_cast<double>(GameTime::Time()) + static_cast<double>(GameTime::TotalPausedGameTimeWithinSession()));
}

}

bool Boutique::IsTimeLimitBoutiqueReady() const
{
    if (!IsTimeLimitBoutique())
        return true;
    if (!GameTime::IsStartGameServerTimeReady())
        return false;
    const DateTime now = WindowNow();
    // Both bounds are exclusive, and a missing end never closes the window. A missing start is the
    // minimum date, which lies before now.
    return StartTime < now && (EndTime == DateTime::MinValue() || EndTime > now);
}

bool Boutique::IsTimeLimitBoutiqueOutdated() const
{
    // At the exact end time a boutique is neither ready nor outdated.
    return EndTime != DateTime::MinValue() && GameTime::IsStartGameServerTimeReady() &&
           (EndTime - WindowNow()).TotalSeconds() < 0;
}

bool Boutique::IsObjectDownloaded() const
{
    // Only success is kept, so a download that finishes later is noticed by the next call.
    if (_isDownloaded)
        return true;
    const std::string shopBundle = ShopPrefab + ".ggl.assetbundle";
    const auto& outdatedZips = RowServices::Get().OutdatedBundleZips;
    // The hook may be unset, which counts as nothing outdated.
    if (const auto outdated = outdatedZips ? outdatedZips(shopBundle) : RowServices::Names(); !outdated.empty()) {
        Log::Info("need download : {}", Strings::Join(",", outdated));
        return false;
    }
    // DressupScreenGgl already starts with "Images/2x/", while LoadingScreenGgl does not, so the
    // folder is added to that one alone.
    const std::array files{shopBundle, "Images/2x/" + LoadingScreenGgl(), DressupScreenGgl()};
    _isDownloaded =
        std::ranges::all_of(files, IsRecordedAsDownloaded) && std::ranges::any_of(files, IsInStreamingAssets);
    return _isDownloaded;
}

}
