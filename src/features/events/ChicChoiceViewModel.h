#pragma once

#include "data/Rows.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <functional>

class ChicChoiceService;

/// One thing that a bundle holds: a picture for what can be worn or placed, a sprite for currencies.
class ChicChoiceContentElementViewModel : public BaseViewModel {
public:
    explicit ChicChoiceContentElementViewModel(const DB::ChicChoiceContent& content);

    Property<std::string> Thumbnail{this, "Thumbnail"};
    Property<std::string> SpriteName{this, "SpriteName"};
    Property<std::string> AmountText{this, "AmountText"};
    Property<std::string> Name{this, "Name"};
};

/// How a bundle is drawn in the packed grid: a tall deal, or a small cell of a single thing, two to a column.
enum class ChicChoiceSize { Deal, SingleItem };

/// A bundle of the selected tab.
class ChicChoiceElementViewModel : public BaseViewModel {
public:
    ChicChoiceElementViewModel(Ptr<DB::ChicChoice> choice,
                               std::function<void(const Ptr<ChicChoiceElementViewModel>&)> open,
                               std::function<void(const Ptr<ChicChoiceElementViewModel>&)> buy);

    Ptr<DB::ChicChoice> Choice;
    Property<std::string> Title{this, "Title"};
    Property<std::string> Image{this, "Image"};
    Property<std::string> PriceText{this, "PriceText"};
    /// The price that the bundle stands for, crossed out beside its own; empty without a display product.
    Property<std::string> DisplayPriceText{this, "DisplayPriceText"};
    Property<bool> HasDisplayPrice{this, "HasDisplayPrice"};
    Property<std::string> Discount{this, "Discount"};
    Property<std::string> ItemCountText{this, "ItemCountText"};
    Property<bool> IsSingleItem{this, "IsSingleItem"};
    /// A single cell of a currency or booster shows its amount large, the title under it and the extra text.
    Property<bool> IsCurrency{this, "IsCurrency"};
    Property<std::string> SingleCurrencyTitle{this, "SingleCurrencyTitle"};
    /// The heading of a small cell: the bundle's title (none for a currency, whose amount stands large), or for a part
    /// of a set what its first content is, its amount for a currency.
    Property<std::string> SingleTitle{this, "SingleTitle"};
    Property<std::string> ExtraText{this, "ExtraText"};
    Property<std::string> TimeLeft{this, "TimeLeft"};
    Property<std::string> Offer{this, "Offer"};
    /// A bundle of a set that the player has bought already.
    Property<bool> IsBought{this, "IsBought"};
    ObservableList<Ptr<ChicChoiceContentElementViewModel>> Contents;
    /// A deal's info button opens its detail; a single cell has nothing but its buy button.
    Command OpenCommand{this, [this] {
                            if (!IsSingleItem.Get())
                                _open(Self(this));
                        }};
    Command BuyCommand{this, [this] { _buy(Self(this)); }};

    void RefreshTimeLeft();
    void SetSize(ChicChoiceSize size);
    /// A part of a set is headed by the kind of its first content, or its amount for a currency.
    void TitleByContent();
    ChicChoiceSize Size() const { return _size; }
    Ptr<ChicChoiceElementViewModel> Itself() { return Self(this); }

private:
    std::function<void(const Ptr<ChicChoiceElementViewModel>&)> _open, _buy;
    ChicChoiceSize _size = ChicChoiceSize::Deal;
};

/// A column of the packed grid: one deal, or one or two single cells one over the other.
class ChicChoicePackViewModel : public BaseViewModel {
public:
    Property<Ptr<ChicChoiceElementViewModel>> First{this, "First"};
    Property<Ptr<ChicChoiceElementViewModel>> Second{this, "Second"};
    /// A single cell alone in its column keeps its size.
    Property<bool> HasRoomLeft{this, "HasRoomLeft"};
};

/// A tab of the screen, in its plain look or, while its toggle is on, its selected one.
class ChicChoiceTagElementViewModel : public BaseViewModel {
public:
    Ptr<DB::ChicChoiceTab> CCT;
    int TabId = 0;
    Property<std::string> Title{this, "Title"};
    /// The tab's pictures in its plain and its selected look.
    Property<std::string> Icon{this, "Icon"};
    Property<std::string> SelectIcon{this, "SelectIcon"};
    Property<bool> IsSelected{this, "IsSelected"};
    std::function<void(const Ptr<ChicChoiceTagElementViewModel>&)> OnSelect;

    /// The tab's toggle switched: on selects the tab.
    void OnToggle(bool toggle)
    {
        if (toggle && OnSelect)
            OnSelect(Self(this));
    }
};

/// The chic choice screen: one tab per tab that has bundles on offer, the bundles of the chosen one, and the detail
/// of one bundle with its contents and the buy button.
class ChicChoiceViewModel : public BaseViewModel {
public:
    struct Parameters {};

    void Init(Parameters);
    void Dispose() override;

    ObservableList<Ptr<ChicChoiceTagElementViewModel>> ChicChoiceTagElementVMList;
    ObservableList<Ptr<ChicChoiceElementViewModel>> ChicChoiceElementVMList;
    /// The same cells packed into the columns of the grid, in their order.
    ObservableList<Ptr<ChicChoicePackViewModel>> ChicChoicePackVMList;
    /// The bundle whose detail popup was opened last; none after a new tab or a purchase.
    Property<Ptr<ChicChoiceElementViewModel>> Detail{this, "Detail"};
    /// Bundle mode: the set that the tab offers whole, with its parts below it; none in list mode.
    Property<Ptr<ChicChoiceElementViewModel>> TargetCC{this, "TargetCC"};
    ObservableList<Ptr<ChicChoiceElementViewModel>> ChicChoiceBundleElementVMList;
    /// The parts of the set not bought yet (one bought once counts as bought, even if it sells again), and the gems
    /// that the set gives back for those bought.
    Property<int> ItemCount{this, "ItemCount"};
    Property<std::string> ItemCountText{this, "ItemCountText"};
    Property<int> BonusGems{this, "BonusGems"};
    /// The store's prices of the set, and of the product whose price it shows beside its own; empty until told.
    Property<std::string> ActualPriceText{this, "ActualPriceText"};
    Property<std::string> DisplayPriceText{this, "DisplayPriceText"};
    Property<int> SelectedTab{this, "SelectedTab"};
    /// Raised each time the packed grid is given cells, which fade in.
    Property<bool> ChicChoiceElementPackedAdapterAnimation{this, "ChicChoiceElementPackedAdapterAnimation"};

    /// Shows the tab's bundles; nothing when it is the tab shown already, unless `forceReload`.
    void OnChicChoiceTagElementSelected(int tabId, bool forceReload = false);
    void Open(const Ptr<ChicChoiceElementViewModel>& cell);
    void Buy(const Ptr<ChicChoiceElementViewModel>& cell);
    /// The tabs anew from the bundles on offer, selecting the main menu's bundle's tab or the first.
    void InitTabList();
    /// A purchase that the service reports: the tabs anew when their number changed, else the bought bundle's tab.
    void OnPurchasedChicChoice(const Ptr<DB::ChicChoice>& choice);
    /// The time left of the bundles in the packed grid; a set's is told once, as it is shown.
    void RefreshTimeLeft();
    /// After a purchase from a cell or the detail: what the cells on show say of being owned.
    void UpdateChicChoiceElementViewModelList();
    /// Asks the store for the set's prices; nothing in list mode.
    void UpdateTargetChicChoicePrice();

private:
    Ptr<ChicChoiceService> Service() const;
    /// The tabs of the bundles on offer that belong to no set, by their priority.
    std::vector<int> TabIds() const;
    void ShowLoadingIcon();
    void CloseLoadingIcon();
    Ptr<ChicChoiceElementViewModel> MakeCell(const Ptr<DB::ChicChoice>& choice);
    void AskPrices(const Ptr<ChicChoiceElementViewModel>& cell);
    void ShowSet(const Ptr<DB::ChicChoice>& set);

    int _lastSelectCCT = -1;
    int _lastTabCount = 0;
    bool _showDetailOnce = true;
    Subscription _purchased;
};
