#pragma once

#include "features/dressup/DressupElementViewModel.h"
#include "player/CurrencyType.h"

/// One of the day's dress-up objects on sale: its picture, its brand, its price (cut for an item on sale, whole for a
/// today-only one) and whether the player has it already. The buy button buys it, or asks for the video of a video
/// item; a tap on the item opens and closes the box of its tags.
class DailySpecialElementViewModel : public DressupElementViewModel {
public:
    using BuyCallback = std::function<void(const Ptr<IDressupObject>&)>;
    using VideoCallback = std::function<void(const Ptr<DailySpecialElementViewModel>&)>;

    /// `screen` and `dressup` are the dress-up screen that lists the cell, or none outside it.
    DailySpecialElementViewModel(WeakPtr<Object> screen, IDressupViewModel* dressup, Ptr<IDressupObject> object,
                                 bool todayOnly, BuyCallback onBought, VideoCallback onWatchVideo);

    Property<CurrencyType> Currency{this, "CurrencyType"};
    Property<bool> IsTodayOnly{this, "IsTodayOnly"};
    /// The day's cut of the item, in percent.
    Property<int> Discount{this, "Discount"};
    /// The whole price, after the VIP cut.
    Property<int> Cost{this, "Cost"};
    /// The price asked now: the whole one for a today-only item, the cut one for an item on sale.
    Property<int> DiscountCost{this, "DiscountCost"};
    Property<bool> IsSold{this, "IsSold"};
    Property<std::string> ItemThumbnail{this, "ItemThumbnail"};
    /// The brand's small picture; empty for the main collection.
    Property<std::string> ItemCollectionThumbnail{this, "ItemCollectionThumbnail"};
    /// The frame of the brand of the day's special design, once loaded.
    Property<std::string> SpecialBoarderThumbnail{this, "SpecialBoarderThumbnail"};
    Property<bool> IsFree{this, "IsFree"};
    Property<bool> IsVideoAdsItem{this, "IsVideoAdsItem"};
    /// The item's day, "5 Mar", for the brand of the special design only.
    Property<std::string> SpecialTitle{this, "SpecialTitle"};
    bool IsSpecialBrand = false;
    /// Its files are not on the device yet.
    bool IsDownloading = false;

    bool IsFreeItem() const { return IsFree && !IsVideoAdsItem; }
    bool IsCostItem() const { return !IsFree && !IsVideoAdsItem; }
    bool IsInDressupView() const { return getDressupViewModel() != nullptr; }

    Command BuyCommand{this, &DailySpecialElementViewModel::Buy};
    /// Outside the dress-up screen a tap on the item opens or closes the box of its tags.
    Command TapItemCommand{this, &DailySpecialElementViewModel::TapItem};

    /// Buys the object; a fixed gem price of 1 or more replaces its own. Only a purchase that went through tells the
    /// buy callback.
    void OnBuyItem(int fixedGem) override;
    /// Whether the player has it now, and inside the dress-up screen whether it is worn.
    void Update();
    /// Tells the view again, some frames later, whether the item is worn.
    void UpdateStatus();

private:
    void Buy();
    void TapItem();
    void ReadPrice(const Ptr<IDressupObject>& object);

    BuyCallback OnBuyItemCb;
    VideoCallback OnWatchVideoAdsItemCb;
};
