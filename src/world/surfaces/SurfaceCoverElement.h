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

    /// An entry made without a row answers these, and nothing else, as an empty one.
    static constexpr int NoRowId = 99;

    UnlockTypeEnum GetUnlockType() const override { return Cover->GetUnlockType(); }
    int GetId() const override { return Cover ? Cover->GetUnlockId() : NoRowId; }
    std::string GetName() const override { return Cover ? Cover->DisplayName : std::string(); }
    int GetManufacturerId() const override { return Cover->GetBrandId(); }
    bool GetIsHidden() const override { return Cover->IsHidden; }
    int GetUnlockLevel() const override { return Cover->UnlockLevel; }
    int GetUnlockQuestId() const override { return Cover->UnlockQuestId; }
    int GetGemCost() const override { return Cover ? Cover->GemCost : 0; }
    int GetCoinCost() const override { return Cover->CoinCost; }
    ColorTagIds GetColorTagIds() const override { return Cover->GetColorTagIds(); }
    FeatureTagIds GetFeatureTagIds() const override { return Cover->GetFeatureTagIds(); }
};

}
