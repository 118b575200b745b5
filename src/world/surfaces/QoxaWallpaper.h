#pragma once

#include "data/boutique/Wallpaper.h"
#include "world/surfaces/SurfaceElement.h"

namespace Korrin::Services {

/// A wallpaper as the catalogue shows it.
class QoxaWallpaper : public SurfaceElement {
public:
    explicit QoxaWallpaper(Ptr<DB::Wallpaper> row) : Wallpaper(std::move(row)) {}

    const Ptr<DB::Wallpaper> Wallpaper;

    DecorationTypeEnum GetDecorationType() const override { return DecorationTypeEnum::Wallpaper; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Wallpaper; }
    int GetId() const override { return Wallpaper->WallpaperId; }
    std::string GetName() const override { return Wallpaper->DisplayName; }
    std::string GetThumbnail() const override { return Wallpaper->WallpaperThumbnail(); }
    int GetManufacturerId() const override { return Wallpaper->GetBrandId(); }
    bool GetIsHidden() const override { return Wallpaper->IsHidden; }
    int GetUnlockLevel() const override { return Wallpaper->UnlockLevel; }
    int GetUnlockQuestId() const override { return Wallpaper->UnlockQuestId; }
    int GetGemCost() const override { return Wallpaper->GemCost; }
    int GetCoinCost() const override { return Wallpaper->CoinCost; }
    ColorTagIds GetColorTagIds() const override { return Wallpaper->GetColorTagIds(); }
    FeatureTagIds GetFeatureTagIds() const override { return Wallpaper->GetFeatureTagIds(); }
    int GetDisplayOrder() const override { return Wallpaper->UnlockLevel; }
    int GetBoutiqueId() const override { return Wallpaper->BoutiqueId; }
    std::string GetFurnitureSubSubType() const override { return "wallpaper"; }
    bool IsObjectDownloaded() const override { return Wallpaper->IsObjectDownloaded(); }
};

}
