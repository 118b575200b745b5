/*
 * Wraps one furniture row as a catalogue entry, next to wallpapers and floor tiles. Its furniture
 * type makes the base class treat it as stocked goods, and its unlock type and id lead the base
 * class to the player's unlock row.
 */
#pragma once

#include "data/Rows.h"
#include "runtime/Ptr.h"
#include "world/IDecorationElement.h"

namespace Korrin::Services {

/// A furniture as the catalogue shows it. Stock and price are worked out at each call.
class QoxaDisplayFurniture : public Object, public IDecorationElement {
public:
    explicit QoxaDisplayFurniture(Ptr<DB::Furniture> furniture) : FurnitureInfo(std::move(furniture)) {}

    const Ptr<DB::Furniture> FurnitureInfo;

    DecorationTypeEnum GetDecorationType() const override { return DecorationTypeEnum::Furniture; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Furniture; }
    int GetId() const override;
    std::string GetName() const override;
    std::string GetThumbnail() const override;
    // Entries sort by the level that unlocks them. The check comes first because GetUnlockLevel
    // reads the row, and an entry without a furniture gets 99.
    int GetDisplayOrder() const override { return FurnitureInfo ? GetUnlockLevel() : 99; }
    int GetBoutiqueId() const override;
    int GetManufacturerId() const override;
    std::string GetFurnitureSubSubType() const override;
    int GetOccupiedSize() const override;
    bool IsObjectDownloaded() const override;
    bool GetIsHidden() const override;
    int GetUnlockLevel() const override;
    int GetUnlockQuestId() const override;
    int GetGemCost() const override;
    int GetCoinCost() const override;
    // Wider than the base rule: a furniture with a gem cost of 0 also counts as a gem item once
    // IsMaxStock holds.
    bool IsGemItem() const override { return GetGemCost() > 0 || IsMaxStock(); }
    int GetCost() const override;
    int GetStockAvailable() const override;
    bool IsMaxStock() const override;
    int GetMaxQuantity() const override;
    ColorTagIds GetColorTagIds() const override;
    FeatureTagIds GetFeatureTagIds() const override;
};

}
