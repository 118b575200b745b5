#pragma once

#include "features/store/DailySpecialElementViewModel.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

enum class DailySpecialPanelTab : int32_t { DAILY_SPECIAL = 0, ON_SALE = 1, NONE = 2 };

/// The day's dress-up objects on sale, on two tabs: those of today only, at their whole price, and a few others at the
/// day's cut. An item bought shows its name card; "Try them on" closes the panel into the dress-up screen. It closes
/// with a bool, true when it closed into the dress-up screen.
class DailySpecialPanelViewModel : public BaseViewModel {
public:
    using Tab = DailySpecialPanelTab;

    static constexpr auto DAILY_SPECIAL_BG = "DailySpecial/daily_special_bg.png";
    static constexpr auto ON_SALE_BG = "DailySpecial/on_sale_bg.png";
    static constexpr auto DAILY_SPECIAL_DRESSUP_BG = "DailySpecial/daily_special_dressup_bg.png";
    static constexpr auto ON_SALE_DRESSUP_BG = "DailySpecial/on_sale_dressup_bg.png";
    /// An item on sale shows at most this many.
    static constexpr int OnSaleCount = 4;
    /// From the making of a panel to its disposal.
    static inline bool IsShowing = false;

    DailySpecialPanelViewModel();
    ~DailySpecialPanelViewModel() override;

    Property<Tab> DailySpecialTab{this, "DailySpecialTab"};
    ObservableList<Ptr<DailySpecialElementViewModel>> ItemList;
    /// Some of today's items are today's only.
    Property<bool> EnableDailySpecialTab{this, "EnableDailySpecialTab"};
    /// The item just bought; every assignment shows its name card.
    Property<Ptr<IDressupObject>> TargetDressupObject{this, "TargetDressupObject"};
    Property<std::string> TargetDressupObjectThumbnail{this, "TargetDressupObjectThumbnail"};
    Property<std::string> TargetDressupObjectName{this, "TargetDressupObjectName"};
    Property<std::string> BackgroundTextureName{this, "BackgroundTextureName"};

    Command PanelTabCommand{this, &DailySpecialPanelViewModel::SelectTab};
    Command TryCommand{this, &DailySpecialPanelViewModel::Try};
    /// Run by the view once the name card has gone.
    Command RewardEffectFinishCommand{this, &DailySpecialPanelViewModel::OnRewardEffectFinished};

    void Init();
    /// Rebuilds the cells of the tab.
    void OnTabChanged(Tab tab);
    /// A cell's purchase went through.
    void OnBuyItem(const Ptr<IDressupObject>& object);
    /// A cell's video item asks for its video.
    void OnWatchVideoAdsItem(const Ptr<DailySpecialElementViewModel>& cell);
    /// The video was watched: a cell of this panel gets its item.
    void OnUnlockedDailyItem(const std::string& currency, float amount, const Ptr<DressupElementViewModel>& element);
    void Dispose() override;

private:
    void SelectTab(const Value& tab);
    void Try();
    void OnRewardEffectFinished();

    bool _GotoDressup = false;
};
