#pragma once

#include "data/IAssetTag.h"
#include "data/Rows.h"
#include "runtime/Property.h"
#include "runtime/Ptr.h"

namespace Korrin::Services {

class FurnitureService;

/// Whether a piece is only being placed from the catalogue, or the player's own.
enum class FurnitureDisplayType { PlaceHolder, OwnedFurniture };

/// One piece of furniture in the boutique on show: owned, or a placeholder that the player is about to buy or place.
/// It mirrors its row for the views and never saves it; the furniture service does. Its tags are those of its colour.
class QoxaFurniture : public Object, public Observable, public IAssetTag {
public:
    QoxaFurniture(const Ptr<Services::FurnitureService>& furnitureService, Ptr<DB::Furniture> info,
                  Ptr<DB::UserFurniture> row, bool canTakeFromStock, bool isPlaceHolder);

    const Ptr<DB::Furniture> FurnitureInfo;
    /// A placeholder's row is not in the database yet, and has the id 0.
    const Ptr<DB::UserFurniture> UserFurniture;
    /// Whether placing it costs nothing.
    bool CanTakeFromStock;

    Property<int> OnSaleProductId{this, "OnSaleProductId"};
    Property<int> OnSaleQuantity{this, "OnSaleQuantity"};
    Property<int> OnSaleMaxQuantity{this, "OnSaleMaxQuantity"};
    /// The game time at which it turned dirty; 0 while it is clean.
    Property<float> NextCleanUpTime{this, "NextCleanUpTime"};
    DistinctProperty<bool> IsStocking{this, "IsStocking"};
    /// The row id of what stands on it, or 0.
    DistinctProperty<int> AttachmentId{this, "AttachmentId"};

    int UserFurnitureId() const;
    int FurnitureId() const;
    int FurnitureTypeId() const;
    const std::string& FurnitureName() const;
    /// Changed only by `ChangeToOwned`.
    Services::FurnitureDisplayType FurnitureDisplayType() const { return _displayType; }
    bool IsPlaceHolder() const { return _displayType == Services::FurnitureDisplayType::PlaceHolder; }
    bool IsOwnedFurniture() const { return _displayType == Services::FurnitureDisplayType::OwnedFurniture; }
    bool IsRegister() const;
    bool IsStockable() const;
    bool HoldsStock() const { return OnSaleProductId > 0 && OnSaleQuantity > 0; }
    bool ShowEmptyCallToAction() const { return IsStockable() && OnSaleQuantity < 1 && IsOwnedFurniture(); }

    /// Empty for a row without a colour.
    Ptr<DB::FurnitureColor> GetNowColor() const;
    Ptr<DB::FurnitureColor> GetColor(int colorIndex) const;

    void ChangeToOwned();
    /// Coins wait in it.
    bool HasOfflineCleanUp() const;
    /// Its product is sold out.
    bool HasProductCleanUp() const { return OnSaleProductId > 0 && OnSaleQuantity == 0; }
    /// It is dirty. A piece that is being offered for stocking loses its dirt by being asked, and its row is saved.
    bool HasFurnitureCleanUp();
    /// Lets the catalogue order by what was used last.
    void UpdateRecentChangedFurnitureTime() const;

    int GetMetaCategoryId() const override;
    ColorTagIds GetColorTagIds() const override;
    FeatureTagIds GetFeatureTagIds() const override;
    int GetBrandId() const override;
    int GetCollectionId() const override;
    int GetDealId() const override;
    int GetSpecificId() const override { return FurnitureId(); }
    int GetTypeId() const override { return FurnitureTypeId(); }

private:
    WeakPtr<Services::FurnitureService> _service;
    Services::FurnitureDisplayType _displayType;
    /// Each set of the quantity tells too whether the empty display asks to be stocked.
    Subscription _quantityWatch;
};

}
