#pragma once

#include "data/Rows.h"
#include "player/CurrencyType.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class IDressupObject;

/// One thing that a contest entry wears: its thumbnail, name, and its price or what keeps it locked. Its lock kinds
/// are read once, when it is made.
class WinnerItemsElementViewModel : public BaseViewModel {
public:
    using SelectElement = std::function<void(const Ptr<WinnerItemsElementViewModel>&)>;

    WinnerItemsElementViewModel(int index, Ptr<IDressupObject> dressupObject, std::string rank,
                                SelectElement onSelectElement = {}, bool isTodayOnly = true);

    const int Index;
    const Ptr<IDressupObject> dressupObject;
    const std::string Rank;
    const bool IsTodayOnly;
    std::string Name;
    int UnlockLevel = 0;
    /// Empty while the thumbnail is still on its way; the row then stays in its downloading face.
    std::string ItemThumbnail;
    bool isDownloading = false;
    ::CurrencyType CurrencyType = ::CurrencyType::CURRENCY_COIN;
    /// The regular price, the price shown (today's special price when it is on sale) and the special's cut in percent.
    int Cost = 0;
    Property<int> DiscountCost{this, "DiscountCost"};
    int Discount = 0;
    /// Only in the developer's cheat mode: its level, name and ids.
    std::string CheatItemInfo;
    bool IsHighLevelItem = false;
    Property<bool> IsSold{this, "IsSold"};
    Property<bool> Locked{this, "Locked"};
    Property<bool> IsCost{this, "IsCost"};
    Property<bool> IsFree{this, "IsFree"};
    Property<bool> IsShowInfo{this, "IsShowInfo"};
    /// "Collection", "Lv.12", "VIP" and the like; empty when nothing locks it.
    Property<std::string> lockMessage{this, "lockMessage"};

    bool isMysteryItem = false, isMysteryRewardItem = false, isQuestRewardItem = false, isQuestEventItem = false,
         isDailySpecialItem = false, isDailySpecialItemToday = false, isDailySpecialItemBefore = false,
         isSpecialDealItem = false, isVipShopItem = false, isVipItem = false, isRewardDealItem = false,
         isPreviousLimitedBrandItem = false, isChicChoiceItem = false, isHiddenItem = false;
    /// The VIP level that the VIP deal holding it asks for; 0 when none does.
    int vipLevel = 0;

    Command BuyCommand{this, &WinnerItemsElementViewModel::OnBuyItem};
    Command ShowInfoCommand{this, &WinnerItemsElementViewModel::ShowInfo};
    Command HideInfoCommand{this, [this] { IsShowInfo = false; }};
    Command SelectAssetCommand{this, &WinnerItemsElementViewModel::SelectAsset};

    /// Whether the player owns it now.
    void Update();
    /// Tapped while below its level: it shows its price, and the next tap buys it.
    bool IsInEarlyUnlockState() const { return IsCost && !Locked; }
    void LeaveEarlyUnlockState();
    /// The info card's text: its feature tags, then its colour tags, as "#name". Empty for a pose or an expression
    /// and for an object whose item the game data lacks.
    std::string InfoText() const;

private:
    void ReadLockKinds();
    void ReadPrice();
    void ReadLockMessage();
    bool IsLockedByItsKind() const;
    void Select();
    void ShowInfo();
    void SelectAsset();
    void OnBuyItem();
    /// Shows the alert of the first lock kind that stops the tap, and those that only explain; false to stop.
    bool ExplainLocks();
    void Purchase();

    SelectElement _onSelectElement;
};

/// What a contest entry wears, its clothes, then its pose and expression, each to buy or unlock at the dress-up
/// screen's prices.
class WinnerItemsPanelViewModel : public BaseViewModel {
public:
    struct Params {
        /// Item ids, separated by ",".
        std::string WinnerItemIdList;
        int PoseId = -1;
        int ExpressionId = -1;
        std::string Rank;
    };

    explicit WinnerItemsPanelViewModel(Ptr<::UserDataService> userDataService = {});

    void Init(Params params);
    void Dispose() override;

    std::vector<int> WinnerItemIdList;
    int PoseId = -1, ExpressionId = -1;
    std::string Rank;
    /// The developer's button that unlocks every row for nothing.
    Property<bool> IsShowUnlockButton{this, "IsShowUnlockButton"};
    ObservableList<Ptr<WinnerItemsElementViewModel>> ItemList;
    Property<Ptr<WinnerItemsElementViewModel>> SelectedElement{this, "SelectedElement"};
    /// What the reward effect shows; the view plays it whenever the object changes.
    Property<Ptr<IDressupObject>> TargetDressupObject{this, "TargetDressupObject"};
    Property<std::string> TargetDressupObjectThumbnail{this, "TargetDressupObjectThumbnail"};
    Property<std::string> TargetDressupObjectName{this, "TargetDressupObjectName"};

    /// The view runs it once its bindings are in place.
    Command PanelTabCommand{this, &WinnerItemsPanelViewModel::OnTabChanged};
    Command UnlockAllItemsCommand{this, &WinnerItemsPanelViewModel::UnlockAllItems};
    Command RewardEffectFinishCommand{this, &WinnerItemsPanelViewModel::OnRewardEffectFinish};

    /// Builds the rows.
    void OnTabChanged();
    /// Every row calls it when touched: a row that another touch left in its early-unlock state locks again, and
    /// the info card of the row touched before closes.
    void OnSelectElement(const Ptr<WinnerItemsElementViewModel>& element);

private:
    void UnlockAllItems();
    void OnRewardEffectFinish();

    Ptr<::UserDataService> _userDataService;
    bool _released = false;
};
