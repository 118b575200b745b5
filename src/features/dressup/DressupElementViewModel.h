#pragma once

#include "engine/math/Vector3.h"
#include "features/dressup/IDressupViewModel.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class DressupViewModel;

/// The reason a cell gives for a locked object, for a player of these levels.
std::string DressupLockMessage(const IDressupObject& object, bool isCollection, int playerLevel, int playerVipLevel);

/// One cell of the dress-up grid. The grid recycles cells: `SetObject` gives one another object to show.
class DressupElementViewModel : public BaseViewModel {
public:
    explicit DressupElementViewModel(WeakPtr<Object> screen, IDressupViewModel* dressup)
        : _screen(std::move(screen)), _dressup(dressup)
    {
    }

    /// Notifies after the plain fields below are in place.
    Property<Ptr<IDressupObject>> DressupObject{this, "DressupObject"};
    std::string Name;
    std::string Thumbnail;
    /// The small picture of the brand collection it belongs to; empty for the main collection and for looks.
    std::string CollectionSpriteName;
    /// The name of that brand, written under the object's own; empty with the picture.
    std::string CollectionName;
    /// The outline of its kind, shown until the thumbnail is there.
    std::string KindSprite;
    bool IsProduct = false;
    /// Out of reach, or not on the device: a placeholder stands in for its picture.
    bool ShowHidden = false;
    /// Not on the device yet though she could wear it: the card shows that it is coming.
    bool isDownloading = false;
    /// A look, pose or expression names itself on the card while it is tried on; the screen also sets it.
    bool ShowName = false;
    /// On the VIP shop's tab a product's information button shows while it is tapped once and offered.
    bool ShowInfoBtnInVipShop = false;
    /// The catalogue item of the object; none without one.
    Ptr<DB::Item> DressupItem() const;
    bool Locked = false;
    /// Why a locked cell is locked: "Collection", "Quest", "Lv." and the level, or "VIP" and the VIP level; empty
    /// when none of them holds, and the view then says only that it is locked.
    std::string LockMessage;
    Property<bool> IsWearing{this, "IsWearing"};
    Property<bool> IsPreviewing{this, "IsPreviewing"};
    /// Entered in a contest too lately to be entered again; its badge opens the countdown. Worked out afresh for
    /// every object the cell shows.
    Property<bool> IsSubmittedItem{this, "IsSubmittedItem"};

    /// A product the player has not designed yet, at her level: the cell offers to design it, at this price.
    Property<bool> ShowDesignHeader{this, "ShowDesignHeader"};
    /// "Design" for a product to design, else "Buy" while the unlock button shows and "Unlock" otherwise.
    std::string UnlockButtonText;
    std::string UnlockCost;
    std::string UnlockCostCurrency = "coin";

    /// The item's marks, new or for a limited time; on a cell that offers a design they go with the offer.
    bool IsNewItem = false, IsDesignNewItem = false, IsTimeLimited = false, IsDesignTimeLimited = false;
    /// Had by watching a video instead of paying; the VIP unlock shows alone while an object above the player's VIP
    /// level is tried on.
    bool ShowUnlockButton = false, ShowVideoUnlockButton = false, ShowVipUnlockButton = false;
    /// The offer of a price cut for watching a video, its caption, and whether the price shown has been cut so.
    Property<bool> ShowDiscountVideoButton{this, "ShowDiscountVideoButton"};
    Property<std::string> DiscountVideoText{this, "DiscountVideoText"};
    Property<bool> UpdateByDiscountVideo{this, "UpdateByDiscountVideo"};
    /// The price factor of the last offer, from the remote settings.
    double DiscountVideoParameter = 0;
    /// Today's on-sale discount of the object, in percent.
    bool IsDailyOnSaleItem = false;
    std::string DiscountPercent;
    /// The player level at which the object unlocks; a cell without an object keeps the last one's.
    int UnlockLevel = 0;
    /// Counts as had before: what she wears as it stands, or, not locked, what she has, what is not a product, or
    /// anything in cheat mode. Whether the boutique has stocked the product does not enter it.
    bool HasStockedBefore = false;
    /// The boutique has never had it to sell: a product not yet the player's, or a locked look, pose or expression.
    /// Never on the VIP shop's tab.
    bool DisplayNeverOrdered = false;
    /// Offered by a quest event that is on, and not hers yet: the mark counts down to the event's end.
    Property<bool> IsQuestEventLimited{this, "IsQuestEventLimited"};
    DateTime QuestEventEndTime;
    /// Set at the end of every refresh, when the fields above are in place.
    Property<bool> RefreshNow{this, "RefreshNow"};
    /// The group of a tattoo look, or empty.
    std::string TagText;
    /// The developer's line of level, name and asset ids, in cheat mode only; a cell that showed one keeps it.
    std::string CheatInfo;
    static constexpr int TattooCategoryId = 47;
    static constexpr int NewTagId = 116;
    static constexpr int TimeLimitedTagId = 118;

    /// Handed in by the screen: the countdown panel, opened beside this cell, and the video that gives its object.
    std::function<void(const Ptr<DressupElementViewModel>&, Vector3, Vector3, Vector3)> OpenCountTimePanel;
    std::function<void(const Ptr<DressupElementViewModel>&)> OpenWatchVideoPopup;
    /// Where the view stands, for the countdown panel and its arrows.
    Vector3 DressupElementViewLocalPosition, ForRightArrowGlobalPosition, ForLeftArrowGlobalPosition;

    Command SelectProductCommand{this, &DressupElementViewModel::Select};
    /// The alert that the object comes with a VIP level, and the VIP panel behind it.
    Command ShowVipAlertCommand{this, &DressupElementViewModel::ShowVipAlert};
    Command UnlockCommand{this, [this] { OnBuyItem(0); }};
    Command OpenCountdownPanelCommand{this, &DressupElementViewModel::OpenCountdownPanel};
    Command ShowVideoPopupCommand{this, &DressupElementViewModel::ShowVideoPopup};
    Command PlayDiscountVideoCommand{this, &DressupElementViewModel::PlayDiscountVideo};

    /// The alert that an object comes with a VIP level; its "Go" opens the VIP panel at that level.
    static void ShowUnlockInVipAlert(BaseViewModel& owner, int vipLevel);

    /// Whether a tap wears the object (puts it on, takes it off, or tries on what is for sale) rather than offering
    /// it: a quest's prize, what she wears as it stands, or what she may wear and has had or need not stock first (not
    /// a product, or any in cheat mode). A product she has not had yet is offered: tried on with its design or
    /// unlock button.
    static bool IsWearable(const Ptr<IDressupObject>& object);

    /// Buys, unlocks or designs the object; a fixed gem price of 1 or more replaces its own.
    virtual void OnBuyItem(int fixedGem);

    void SetObject(Ptr<IDressupObject> dressupObject);
    /// Which one unlock button shows, if any.
    void ShowUnlockButtonHideOthers();
    void ShowVideoUnlockButtonHideOthers();
    void ShowVipUnlockButtonHideOthers();
    void HideAllUnlockButtons();
    /// Marks an object of a running quest event that the player does not have yet.
    void UpdateQuestEventUI(bool unlocked);
    /// A video item is had by its video, anything else by the unlock button, which may offer a cut price.
    void ShowVideoUnlockOrUnlockButton();
    /// How long until the object may be entered in a contest again.
    void CheckForResetCountdownTime();
    TimeSpan TimeForResetCountdownTimer;
    /// The item of the object last shown; another one reads its countdown again.
    int LastItemId = 0;
    /// The screen that owns the cell, while it is there.
    Ptr<DressupViewModel> getDressupViewModel() const;
    /// Asks the screen again whether the object is worn or tried on.
    void Refresh();
    /// Offers the price cut of a watched video, when videos for it are on, one is ready, the object has had no cut
    /// yet and the price is not 0.
    void ShowDiscountVideoButtonAndHideOther();
    /// The video has been watched: the price is cut by the factor, and always by one at least.
    void UpdateDressupElementUnlockPriceEvent();

private:
    void Select();
    void UpdateDesignOffer(const Ptr<IDressupObject>& object);
    void UpdateMarks(const Ptr<IDressupObject>& object);
    /// Which unlock button shows, and whether it buys or unlocks.
    void UpdateUnlockButtons(const Ptr<IDressupObject>& object);
    void UpdateTagAndCheatInfo(const Ptr<IDressupObject>& object);
    /// A piece of a mystery set's contents or its final reward.
    static bool IsCollectionObject(const IDressupObject& object);
    /// Whether the cell shows the object locked: never what she wears as it stands or has, always a collection's
    /// piece that she has not, and otherwise as the player's data says.
    bool IsLockedHere(const Ptr<IDressupObject>& object, bool isCollection) const;
    /// A product at her level that she has neither had nor stocked: it is priced by its design.
    bool IsToDesign(const Ptr<IDressupObject>& object) const;
    /// And the card offers that design: it can be had, is on the device, and the tab is not the VIP shop's.
    bool OffersDesign(const Ptr<IDressupObject>& object) const;
    void OpenCountdownPanel();
    void ShowVideoPopup();
    void PlayDiscountVideo();
    void ShowVipAlert();
    void UpdateDiscountItem(const Ptr<IDressupObject>& object);

    WeakPtr<Object> _screen;
    IDressupViewModel* _dressup;
    /// Waits for the next discount video watched to its end, asked for by this card.
    Subscription _discountReward;
};
