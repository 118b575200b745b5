#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A boutique of the mall. One with a start or end time is open between them only, by the server's clock.
class Boutique : public Vessa::Data::ActiveRecord<Boutique> {
public:
    static const SQLite::TableMapping& Schema();

    int BoutiqueId = 0;
    std::string BoutiqueName;
    std::string BoutiqueNameShort;
    int SizeX = 0;
    int SizeZ = 0;
    int CustomerCapacity = 0;
    std::string FloorTilePrefab;
    std::string FloorTileBundlePath;
    int UnlockLevel = 0;
    int DefaultWallpaperId = 0;
    int DefaultTileId = 0;
    std::string DefaultWallpaperIdGrid;
    std::string DefaultFloorTileIdGrid;
    std::string SceneName;
    std::string StreamingBundleFilename;
    std::string ShopStreamingBundleFilename;
    std::string ShopPrefab;
    /// For racks, and for tables.
    int StartingCapacity = 0;
    int CapacityCostFactor1 = 0;
    int CapacityCostFactor2 = 0;
    int UnlockCoin = 0;
    /// When above 0 it is bought with gems, otherwise with coins.
    int UnlockGem = 0;
    DateTime StartTime;
    DateTime EndTime;

    std::string StreamingBundleIos() const { return fmt::format("{}.ios.assetbundle", StreamingBundleFilename); }
    std::string StreamingBundleGgl() const { return fmt::format("{}.ggl.assetbundle", StreamingBundleFilename); }
    std::string ShopStreamingBundleIos() const
    {
        return fmt::format("{}.ios.assetbundle", ShopStreamingBundleFilename);
    }
    std::string ShopStreamingBundleGgl() const
    {
        return fmt::format("{}.ggl.assetbundle", ShopStreamingBundleFilename);
    }

    std::string LoadingScreenFileName() const { return fmt::format("Shop/icon/{}", BoutiqueId); }
    std::string LoadingScreenGgl() const { return fmt::format("{}.etc1.pvr", LoadingScreenFileName()); }
    std::string LoadingScreenIos() const { return fmt::format("{}.pvr", LoadingScreenFileName()); }
    std::string LoadingScreenDefault() const { return fmt::format("{}.png", LoadingScreenFileName()); }
    std::string LoadingScreen() const { return LoadingScreenGgl(); }

    std::string DressupScreenFileName() const { return fmt::format("Shop/dressup/{}", BoutiqueId); }
    std::string DressupScreenGgl() const { return fmt::format("Images/2x/{}.etc1.pvr", DressupScreenFileName()); }
    std::string DressupScreenIos() const { return fmt::format("Images/2x/{}.pvr", DressupScreenFileName()); }
    std::string DressupScreenDefault() const { return fmt::format("Images/2x/{}.png", DressupScreenFileName()); }
    std::string DressupScreen() const { return DressupScreenGgl(); }

    /// Empty for the boutiques whose picture or music is built in.
    std::string ShopThumbnailPath() const;
    std::string ShopBGMusicPath() const;

    bool IsTimeLimitBoutique() const { return StartTime != DateTime::MinValue() || EndTime != DateTime::MinValue(); }
    /// While the server's time is unknown, a time-limited boutique is neither ready nor outdated.
    bool IsTimeLimitBoutiqueReady() const;
    bool IsTimeLimitBoutiqueOutdated() const;

    /// Needs download records for the shop's bundle and both screens; the files alone are not enough.
    bool IsObjectDownloaded() const;

private:
    mutable bool _isDownloaded = false;
};

}
