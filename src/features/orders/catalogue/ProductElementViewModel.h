#pragma once

#include "features/orders/DiscountVideoOffer.h"
#include "runtime/time/DateTime.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// A cell of the catalogue: where one product stands, and what the next step costs. Cells are filled anew as the grid
/// scrolls.
class ProductElementViewModel : public BaseViewModel {
public:
    enum class ProductState {
        Locked,
        NotDesigned,
        Designed,
        /// Without a picture: far off, behind a quest, a mystery, or not downloaded.
        Hidden,
    };
    using Callback = std::function<void(const Ptr<ProductElementViewModel>&)>;

    ProductElementViewModel(Callback onSelected, Callback onUnlockWithGems);

    /// Notifies after each fill, when the plain fields below are in place.
    Property<Ptr<DB::Product>> Product{this, "Product"};
    ProductState State = ProductState::Locked;
    bool IsDownloading = false;
    /// What the lock check found: the player has neither unlocked the product nor met its quest, level and VIP level.
    /// A product of a mystery collection keeps what the cell showed before.
    Property<bool> Locked{this, "Locked"};
    std::string LockMessage;
    std::string Thumbnail;
    /// That of the design until the product is designed, then that of an order.
    int OrderCost = 0;
    std::string CostCurrency;
    int OrderTime = 0;
    int UnlockWithGemsCost = 0;
    /// The new and time-limited badges, of a product that can be ordered or is locked, or of one still to be designed.
    bool IsNewItem = false, IsDesignNewItem = false;
    bool IsTimeLimited = false, IsDesignTimeLimited = false;
    bool IsQuestEventLimited = false;
    DateTime QuestEventEndTime;
    /// The code of the only boutique that sells it.
    std::string UniqueboutiqueName;
    /// The small picture of its brand, when that is not the house's own; empty otherwise.
    std::string CollectionSpriteName;
    std::string CheatInfo;

    Property<bool> IsSelected{this, "IsSelected"};
    Property<bool> ShowUnlockWithGemsButton{this, "ShowUnlockWithGemsButton"};
    Property<bool> ShowVipUnlockButton{this, "ShowVipUnlockButton"};
    /// A video that lowers the price of unlocking is on offer, under `DiscountVideoText`.
    Property<bool> ShowDiscountVideoButton{this, "ShowDiscountVideoButton"};
    Property<std::string> DiscountVideoText{this, "DiscountVideoText"};
    /// The price factor of the video on offer, such as 0.7 for 30% off.
    double DiscountVideoParameter = 0;
    /// A watched video has cut the price shown: that of the design (or order), or that of unlocking with gems while
    /// the product is locked. `DiscountVideoNewCost` is the cut price, and is set before either flag.
    Property<bool> UpdateByDesignDiscountVideo{this, "UpdateByDesignDiscountVideo"};
    Property<bool> UpdateByOrderDiscountVideo{this, "UpdateByOrderDiscountVideo"};
    int DiscountVideoNewCost = 0;

    Command SelectAssetCommand{this, [this] { _onSelected(Self(this)); }};
    Command UnlockWithGemsCommand{this, [this] { _onUnlockWithGems(Self(this)); }};
    Command ShowVipPanelCommand{this, &ProductElementViewModel::OfferVipPanel};
    Command PlayDiscountVideoCommand{this, &ProductElementViewModel::PlayDiscountVideo};

    void UpdateAsset(Ptr<DB::Product> product, bool isSelected);
    /// An empty cell stays locked.
    void Refresh();
    /// The ways to have a locked product now: by gems, perhaps fewer after a video, or by a VIP level.
    void ShowUnlockButtons(bool show);
    /// Offers the video that lowers the price of unlocking, where videos are on, the product has a price in gems and
    /// no cut yet, a video is ready and the factor is above 0.
    void ShowDiscountVideoButtonAndHideOther();

private:
    void CheckLock(DB::Product& product);
    void ReadBadges(const Ptr<DB::Product>& product);
    void OfferVipPanel();
    void PlayDiscountVideo();

    Callback _onSelected;
    Callback _onUnlockWithGems;
    DiscountVideoOffer _video;
};
