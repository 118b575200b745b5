#pragma once

#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/SurfaceCover.h"

namespace Korrin::Models::DB {

/// A wallpaper of the catalogue.
class Wallpaper : public SurfaceCover<Wallpaper> {
public:
    static const SQLite::TableMapping& Schema();

    int WallpaperId = 0;
    std::string WallpaperName;
    std::string BundleName;
    std::string ResourcePath;
    std::string StreamingBundleFilename;
    /// 0 for every boutique.
    int BoutiqueId = 0;

    std::string Thumbnail() const { return fmt::format("Wallpaper/icon/{}.png", WallpaperId); }
    std::string WallpaperThumbnail() const { return "Images/2x/" + Thumbnail(); }
    std::string StreamingBundleIos() const { return fmt::format("{}.ios.assetbundle", StreamingBundleFilename); }
    std::string StreamingBundleGgl() const { return fmt::format("{}.ggl.assetbundle", StreamingBundleFilename); }
    std::string StreamingBundlePath() const { return StreamingBundleGgl(); }
    std::vector<std::string> Files() const { return {WallpaperThumbnail(), StreamingBundleGgl()}; }

    int GetBrandId() const override { return Manufacturer::WallpaperId; }
    int GetTypeId() const override { return FurnitureType::WallpaperId; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Wallpaper; }
    int GetUnlockId() const override { return WallpaperId; }
};

}
