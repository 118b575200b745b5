#pragma once

#include "data/boutique/Wallpaper.h"
#include "data/user/UserWallpaperInventory.h"
#include "world/surfaces/SurfaceCoverElement.h"

namespace Korrin::Services {

/// A wallpaper as the catalogue shows it.
class QoxaWallpaper : public SurfaceCoverElement<DB::Wallpaper, DB::UserWallpaperInventory> {
public:
    using SurfaceCoverElement::SurfaceCoverElement;

    DecorationTypeEnum GetDecorationType() const override { return DecorationTypeEnum::Wallpaper; }
    std::string GetThumbnail() const override { return Cover->WallpaperThumbnail(); }
    int GetDisplayOrder() const override { return Cover ? Cover->UnlockLevel : NoRowId; }
    /// Its thumbnail and its bundle; one without a row has nothing to download.
    bool IsObjectDownloaded() const override { return !Cover || Cover->IsObjectDownloaded(); }
    int GetBoutiqueId() const override { return Cover->BoutiqueId; }
    std::string GetFurnitureSubSubType() const override { return "wallpaper"; }
};

}
