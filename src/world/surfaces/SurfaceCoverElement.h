#pragma once

#include "world/surfaces/SurfaceElement.h"

namespace Korrin::Services {

/// A wallpaper or a floor tile as the catalogue shows it: what both take from their row alike.
template <class Row, class Stock> class SurfaceCoverElement : public SurfaceElement {
public:
    explicit SurfaceCoverElement(Ptr<Row> row, Ptr<Stock> inventory = nullptr)
        : Cover(std::move(row)), Inventory(std::move(inventory))
    {
    }

    const Ptr<Row> Cover;
    /// The player's row of it as the catalogue found it, or none.
    const Ptr<Stock> Inventory;

    UnlockTypeEnum GetUnlockType() const override { return Cover->GetUnlockType(); }
    int GetId() const override { return Cover->GetUnlockId(); }
    std::string GetName() const override { return Cover->DisplayName; }
    int GetManufacturerId() const override { return Cover->GetBrandId(); }
    bool GetIsHidden() const override { return Cover->IsHidden; }
    int GetUnlockLevel() const override { return Cover->UnlockLevel; }
    int GetUnlockQuestId() const override { return Cover->UnlockQuestId; }
    int GetGemCost() const override { return Cover->GemCost; }
    int GetCoinCost() const override { return Cover->CoinCost; }
    ColorTagIds GetColorTagIds() const override { return Cover->GetColorTagIds(); }
    FeatureTagIds GetFeatureTagIds() const override { return Cover->GetFeatureTagIds(); }
    bool IsObjectDownloaded() const override { return Cover->IsObjectDownloaded(); }
};

}
