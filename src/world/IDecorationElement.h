#pragma once

#include "data/IAssetTag.h"
#include "data/IUnlockableElement.h"
#include "runtime/time/DateTime.h"

#include <functional>
#include <string>

enum class DecorationTypeEnum { Furniture, Wallpaper, FloorTile };

/// An entry of the decorating catalogue: a furniture, a wallpaper or a floor tile.
class IDecorationElement : public IUnlockableElement {
public:
    /// Set and run by the catalogue.
    std::function<void()> SelectAction;

    virtual DecorationTypeEnum GetDecorationType() const = 0;
    virtual int GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetThumbnail() const = 0;
    virtual int GetDisplayOrder() const = 0;
    virtual int GetBoutiqueId() const = 0;
    virtual int GetManufacturerId() const = 0;
    virtual std::string GetFurnitureSubSubType() const = 0;
    virtual int GetOccupiedSize() const { return 1; }
    virtual bool IsObjectDownloaded() const = 0;

    virtual int GetUnlockLevel() const = 0;
    virtual int GetUnlockQuestId() const = 0;
    virtual int GetGemCost() const = 0;
    virtual int GetCoinCost() const = 0;
    virtual bool IsGemItem() const { return GetGemCost() > 0; }
    virtual int GetCost() const { return GetGemCost() > 0 ? GetGemCost() : GetCoinCost(); }
    int GetDisplayCost() const { return GetCost(); }

    /// Furniture is bought piece by piece; a surface is unlocked once and then laid for free.
    bool NeedStock() const { return GetDecorationType() == DecorationTypeEnum::Furniture; }
    bool NeedDesign() const { return !NeedStock(); }
    virtual int GetStockAvailable() const { return 0; }
    virtual bool IsMaxStock() const { return false; }
    virtual int GetMaxQuantity() const { return 0; }

    virtual ColorTagIds GetColorTagIds() const = 0;
    virtual FeatureTagIds GetFeatureTagIds() const = 0;
    int GetDisplayTagId() const { return GetFeatureTagIds().back(); }

    /// When the player last used it; the earliest date for one that is not unlocked.
    DateTime GetOrderDecorateLastUpdateGameTime() const;

    int GetUnlockId() const override { return GetId(); }
};
