#pragma once

#include "data/Rows.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <array>

/// One page of the deal album: four slots for bought deals and the reward set that a full page gives.
class DealCollectorElementViewModel : public BaseViewModel {
public:
    enum class DealCollectorBGColor : int32_t { blue = 0, green = 1, pink = 2, yellow = 3 };

    /// `remainDealsToUnlockCount` is shown on a locked page: the deals still to buy before its first slot fills.
    DealCollectorElementViewModel(const Ptr<::BaseViewModel>& parent, const std::vector<int>& dealIds, int pageNumber,
                                  std::function<void(bool)> onDealSelect, bool isLockedPage,
                                  int remainDealsToUnlockCount);

    /// True when a review opens from this page, false when it closes.
    std::function<void(bool)> OnDealSelect;
    Property<DealCollectorBGColor> DealCollectorBGTextureMode{this, "DealCollectorBGTextureMode"};
    /// Slot 0 is top left, 1 top right, 2 bottom left, 3 bottom right; an empty slot holds null.
    std::array<Ptr<DB::SpecialDeal>, 4> Deal;
    std::array<std::string, 4> SpecialDealTexture;
    std::array<std::string, 4> SpecialDealName;
    Property<std::string> DealRewardThumbnail{this, "DealRewardThumbnail"};
    Property<bool> IsDealRewardUnlocked{this, "IsDealRewardUnlocked"};
    Property<bool> IsLockedPage{this, "IsLockedPage"};
    Property<std::string> ToShowDealRewardText{this, "ToShowDealRewardText"};
    /// Empty on a full page.
    Property<std::string> ToUnlockDealRewardText{this, "ToUnlockDealRewardText"};
    /// The slot whose stamp the page animates when it appears; at most one is set.
    Property<bool> ShowTopLeftStamp{this, "ShowTopLeftStamp"};
    Property<bool> ShowTopRightStamp{this, "ShowTopRightStamp"};
    Property<bool> ShowBottomLeftStamp{this, "ShowBottomLeftStamp"};
    Property<bool> ShowBottomRightStamp{this, "ShowBottomRightStamp"};
    Property<bool> IsShowing{this, "IsShowing"};
    Property<int> PageNumber{this, "PageNumber"};
    /// Toggled to ask the page's view to centre itself; the notice arrives one main-thread step later.
    Property<bool> OnScroll{this, "OnScroll"};
    void ToggleScroll();

    Command DealCommand1{this, [this] { OnSelectDeal(0); }};
    Command DealCommand2{this, [this] { OnSelectDeal(1); }};
    Command DealCommand3{this, [this] { OnSelectDeal(2); }};
    Command DealCommand4{this, [this] { OnSelectDeal(3); }};
    Command EmptySlotCommand{this, &DealCollectorElementViewModel::OnSelectEmpty};
    Command DealRewardCommand{this, &DealCollectorElementViewModel::OnSelectDealReward};

    void OnSelectDeal(int index);
    void OnSelectDealReward();
    void OnSelectEmpty();

    /// The page's reward set, if the album has one for it.
    Ptr<DB::RewardDealSet> RewardDealSet;

private:
    void ShowReview(int specialDealId, int rewardDealId);
};

/// The deal album: every bought special deal as a stamp, four to a page, each page paired with a reward set. Opened
/// after a purchase from the deal popup it turns to the newest deal and stamps it. It grants nothing itself.
class DealCollectorPanelViewModel : public BaseViewModel {
public:
    struct Params {
        /// -1 asks for the page of the newest stamp.
        int PageNumber = 0;
        bool ShowStampingAnimation = false;
    };

    std::vector<int> UserDealIdList;
    ObservableList<Ptr<DealCollectorElementViewModel>> DealCollectorList;
    Property<int> MaxPageNumber{this, "MaxPageNumber"};
    Property<int> CurrentPageNumber{this, "CurrentPageNumber"};
    Property<bool> IsShowView{this, "IsShowView"};

    void Init(Params para);
    void jumpToPage(int pageNumber);
    void OnSelectDeal(bool selectDeal);
    bool DoClose() override;
    void Dispose() override;
    /// Closes the screen without giving back the menu bar and the characters: the deal popup follows.
    void CloseForDealPopup();

private:
    Ptr<DealCollectorElementViewModel> FindPage(int pageNumber) const;

    bool _wasShowingCustomers = false;
    bool _isDisposed = false;
};
