#pragma once

#include "data/boutique/Furniture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "kits/binding/ComputedProperty.h"
#include "player/UserDataService.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/framework/widgets/AnimatedActionPopover.h"
#include "world/QoxaFurniture.h"

class FurnitureListViewModel;
class FurnitureView;
class MaterialChanger;

/// What the views show of one piece of furniture, and what the player can do to it. Most commands change the mode of
/// the furniture list, which destroys the overlay that ran them.
class FurnitureViewModel : public BaseViewModel {
public:
    using PopoverState = FurniturePopoverState;
    using Piece = Ptr<Korrin::Services::QoxaFurniture>;
    using Reward = ::UserDataService::Reward;

    FurnitureViewModel(const Ptr<FurnitureListViewModel>& parent, Piece furniture);

    const Piece FurnitureNew;
    Ptr<FurnitureListViewModel> ViewModelParent() const { return _parent.Lock(); }
    /// The piece in the scene; none while it has no cell.
    Handle<FurnitureView> View() const;
    /// What flips and shifts the piece's texture; none before its art is there.
    Handle<MaterialChanger> Changer() const;

    // Editing

    Property<bool> IsEdit{this, "IsEdit"};
    DistinctProperty<bool> IsIntersect{this, "IsIntersect"};
    DistinctProperty<bool> ShowFurnitureHints{this, "ShowFurnitureHints"};
    DistinctProperty<Ptr<DB::FurnitureColor>> SelectedFurnitureColor{this, "SelectedFurnitureColor"};
    Vector3 Position;
    Vector3 Rotation;
    int AttachedToId() const;
    bool IsWallAttachedTo() const;
    Vector4 TextureTilingAndOffset() const;
    /// -1 for none.
    int SelectedFurnitureColorIndex() const;
    std::string SelectedFurnitureColorMaterialName() const;
    /// The picture of what a display sells; empty for other furniture.
    std::string ImageDisplaySellCategorySprite() const;
    /// Whether the piece, in its present colour, is a display; announced with `SelectedFurnitureColor`.
    bool ShowImageDisplaySellCategorySprite() const;
    /// The swatches of the first four colours of the piece; white past the end of its list.
    ::Color FurnitureColor(int index) const;
    ::Color FurnitureColor0() const { return FurnitureColor(0); }
    ::Color FurnitureColor1() const { return FurnitureColor(1); }
    ::Color FurnitureColor2() const { return FurnitureColor(2); }
    ::Color FurnitureColor3() const { return FurnitureColor(3); }
    /// The definition's name for players.
    std::string FurnitureDisplayName() const
    {
        return FurnitureNew && FurnitureNew->FurnitureInfo ? FurnitureNew->FurnitureInfo->DisplayName : std::string();
    }
    /// Notified when the overlays should build their tag line again, as after a recolour.
    Property<bool> UpdateInfo{this, "UpdateInfo"};

    /// The last three write only what differs.
    void SaveFurnitureLocation();
    void SaveAttachedTo(int podiumId);
    void SaveIsWallAttachedTo(bool isAttached);
    void SaveTextureTilingAndOffset(Vector4 tilingAndOffset);
    void RemoveFurniture();

    /// Writes a picture of the piece, named after its definition, from the scene's snapshot point; nothing happens in
    /// a scene without one.
    void SnapshotFurniture();
    Command SnapshotCommand{this, &FurnitureViewModel::SnapshotFurniture};
    Command SaveFurnitureLocationCommand{this, &FurnitureViewModel::SaveFurnitureLocation};
    Command SaveAttachedToCommand{this, &FurnitureViewModel::SaveAttachedTo};
    Command SaveIsWallAttachedToCommand{this, &FurnitureViewModel::SaveIsWallAttachedTo};
    Command SaveTextureTilingAndOffsetCommand{this, &FurnitureViewModel::SaveTextureTilingAndOffset};
    Command BuyFurnitureCommand{this, &FurnitureViewModel::BuyFurniture};
    /// Puts it back into the player's stock.
    Command RemoveFurnitureCommand{this, &FurnitureViewModel::RemoveFurniture};
    Command PlaceFurnitureCommand{this, &FurnitureViewModel::PlaceFurniture};
    Command CancelBuildFurnitureCommand{this, &FurnitureViewModel::CancelBuildFurniture};
    Command RotateFurnitureCommand{this, &FurnitureViewModel::RotateFurniture};
    Command ChangeColorVariationCommand{this, &FurnitureViewModel::ChangeColorVariation};
    Command FlipCommand{this, &FurnitureViewModel::Flip};
    Command StickerUpCommand{this, &FurnitureViewModel::StickerUp};
    Command StickerDownCommand{this, &FurnitureViewModel::StickerDown};

    // Actions

    Property<PopoverState> State{this, "State"};
    /// Whether the piece's bubble offers something to do.
    ComputedProperty<bool> ShowActionButton{this, "ShowActionButton",
                                            [this] { return State.Get() != PopoverState::None; }};
    DistinctProperty<Ptr<DB::Product>> DisplayProduct{this, "DisplayProduct"};
    /// The styles of the product on show, the strongest first; none without a product.
    const std::vector<Ptr<DB::StyleTag>>& StyleTags() const { return _styleTags; }
    /// The first two of them, or none where there are fewer; announced with `DisplayProduct`.
    Ptr<DB::StyleTag> StyleTag1() const { return StyleTagAt(0); }
    Ptr<DB::StyleTag> StyleTag2() const { return StyleTagAt(1); }
    /// How casual, classy and cute the piece is; 0 until a view sets them.
    Property<int> CasualStyleScore{this, "CasualStyleScore"};
    Property<int> ClassyStyleScore{this, "ClassyStyleScore"};
    Property<int> CuteStyleScore{this, "CuteStyleScore"};
    /// The picture of the product on show, which the sold-out bubble wears; empty without one. Announced with
    /// `DisplayProduct`.
    std::string SoldOutThumbnail() const;
    /// It climbs while the piece is being stocked.
    Property<int> DisplayQuantity{this, "DisplayQuantity"};
    int DisplayMaxQuantity = 0;
    /// Something to animate over the piece.
    Signal<const Reward&> ShowRewardRequest;
    /// Whether the boutique has what the product is tried in, and the hint for when it has not.
    Property<bool> HasFunctionalFurniture{this, "HasFunctionalFurniture"};
    Property<std::string> FunctionalFurnitureMessage{this, "FunctionalFurnitureMessage"};
    /// The furniture type in which the product on show is tried; 0 without one.
    int ProductTryingFurnitureType = 0;
    /// Looks again whether the boutique has that furniture.
    void RefreshEstimateMessage();

    /// Works out the popover's state anew; not before the game clock runs.
    void UpdateButton();
    /// For a watch of the piece's next clean-up time: the popover's state follows it.
    void NextCleanUpTimeChanged() { UpdateButton(); }
    /// Whether a tap acts, rather than selects.
    bool CanPerformAction() const;
    bool ShowNoStockView() const { return FurnitureNew->OnSaleProductId < 1 && !FurnitureNew->IsStockable(); }
    /// Collects, clears or cleans at once, and pays.
    void CleanUpFurniture();

    Command ActionCommand{this, &FurnitureViewModel::DoAction};
    /// Has the staff bring the order of the list's slot.
    Command StockCommand{this, &FurnitureViewModel::Stock};
    Command CheatOfflineSellCommand{this, &FurnitureViewModel::CheatOfflineSell};
    Command CheatCleanUpCommand{this, &FurnitureViewModel::CheatCleanUp};

    // Selling

    Property<float> EstimatedSoldSeconds{this, "EstimatedSoldSeconds"};
    /// The product's price for one piece; 0 without a product.
    Property<int> SellPrice{this, "SellPrice"};
    /// "Sells out in approx 1h0m", in colour markup. Reading it may start the drop animation instead: it is then empty,
    /// and `FakeEstimatedSoldSeconds` is notified with the old and the new estimate in the two fields below.
    ComputedProperty<std::string> EstimatedSoldSecondsText{this, "EstimatedSoldSecondsText",
                                                           &FurnitureViewModel::GetEstimatedSoldSecondsText};
    float FakeEstimatedSoldSecondsFrom = 0;
    float FakeEstimatedSoldSeconds = 0;
    /// While the info overlay animates a drop of the estimate, the text is not notified.
    bool IsAnimating = false;
    Property<bool> IsBoostMode{this, "IsBoostMode"};
    Property<int> QuickSellCost{this, "QuickSellCost"};
    Property<bool> IsShowSlotBoosterOptions{this, "IsShowSlotBoosterOptions"};

    /// Works out the quantity, the estimate, the price of a quick sell and the hint anew.
    void QuantityChanged();
    void MaxQuantityChanged() { DisplayMaxQuantity = FurnitureNew->OnSaleMaxQuantity; }
    /// Sells a fraction of the stock at once.
    void SpeedupSale(float fraction);

    Command QuickSellCommand{this, &FurnitureViewModel::QuickSell};
    Command SpeedUpSellCommand{this, &FurnitureViewModel::SpeedupSell};

private:
    /// The routine and the failure of a staff task race; the first to set `IsSettled` decides.
    struct StockRequest {
        Ptr<DB::UserSlot> Slot;
        Ptr<DB::Product> Product;
        bool IsSettled = false;
    };

    static Ptr<Korrin::Services::FurnitureService> Service();
    void OnSaleProductIdChanged();
    void OnDisplayProductChanged();
    Ptr<DB::StyleTag> StyleTagAt(std::size_t index) const
    {
        return index < _styleTags.size() ? _styleTags[index] : nullptr;
    }
    void RefreshEstimate();
    void OnStateChanged();
    std::string GetEstimatedSoldSecondsText();

    void BuyFurniture();
    void PlaceFurniture();
    void CancelBuildFurniture();
    void RotateFurniture();
    void ChangeColorVariation(int colorIndex);
    void Flip();
    void StickerUp();
    void StickerDown();
    bool CheckCapacity() const;

    void DoAction();
    void RequestCleanUpFurniture();
    void PayForRegister(const Reward& reward) const;
    void PayForSoldOut(const DB::Product& product, const Reward& reward) const;
    void PayForCleaning(const Reward& reward) const;
    void Stock();
    Routine Stocking(Ptr<StockRequest> request);
    void FinishStocking(const StockRequest& request);
    void AbandonStocking(StockRequest& request);
    void GiveTheOrderBack(const StockRequest& request);
    /// The writes of one stocking, which go together.
    void PutOnDisplay(const StockRequest& request, const Reward& reward);
    void ShowAlertLater(Ptr<Alert> alert);
    void CheatOfflineSell();
    void CheatCleanUp();

    void QuickSell();
    void CommitQuickSell(int productId, int price, float estimate);
    void SpeedupSale(const Piece& furniture, float fraction);
    void SpeedupSell();
    void OnSpeededUpSale(const Piece& furniture);

    WeakPtr<FurnitureListViewModel> _parent;
    bool _listensForVideos = false;
    float _lastEstimatedSoldSeconds = 0;
    std::vector<Subscription> _watches;
    std::vector<Ptr<DB::StyleTag>> _styleTags;
};
