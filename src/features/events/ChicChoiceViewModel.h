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
    Property<std::string> TimeLeft{this, "TimeLeft"};
    Property<std::string> Offer{this, "Offer"};
    /// A bundle of a set that the player has bought already.
    Property<bool> IsBought{this, "IsBought"};
    ObservableList<Ptr<ChicChoiceContentElementViewModel>> Contents;
    Command OpenCommand{this, [this] { _open(Self(this)); }};
    Command BuyCommand{this, [this] { _buy(Self(this)); }};

    void RefreshTimeLeft();

private:
    std::function<void(const Ptr<ChicChoiceElementViewModel>&)> _open, _buy;
};

/// A tab of the screen.
class ChicChoiceTagElementViewModel : public BaseViewModel {
public:
    int TabId = 0;
    Property<std::string> Title{this, "Title"};
    Property<bool> IsSelected{this, "IsSelected"};
    std::function<void(int)> OnSelected;
    Command SelectCommand{this, [this] {
                              if (OnSelected)
                                  OnSelected(TabId);
                          }};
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
    Property<Ptr<ChicChoiceElementViewModel>> Detail{this, "Detail"};
    /// Bundle mode: the set that the tab offers whole, with its parts below it; none in list mode.
    Property<Ptr<ChicChoiceElementViewModel>> TargetCC{this, "TargetCC"};
    ObservableList<Ptr<ChicChoiceElementViewModel>> ChicChoiceBundleElementVMList;
    /// The parts of the set still to buy, and the gems that the set gives back for those already bought.
    Property<int> ItemCount{this, "ItemCount"};
    Property<int> BonusGems{this, "BonusGems"};
    Property<int> SelectedTab{this, "SelectedTab"};
    Property<bool> IsEmpty{this, "IsEmpty"};
    Command CloseDetailCommand{this, [this] { Detail = nullptr; }};
    Command BuyDetailCommand{this, [this] {
                                 if (Detail.Get())
                                     Buy(Detail.Get());
                             }};

    void SelectTab(int tabId);
    void Open(const Ptr<ChicChoiceElementViewModel>& cell);
    void Buy(const Ptr<ChicChoiceElementViewModel>& cell);
    /// The tabs anew from the bundles on offer; the selection is kept when its tab is still there.
    void BuildTabs();
    void RefreshTimeLeft();

private:
    Ptr<ChicChoiceService> Service() const;
    Ptr<ChicChoiceElementViewModel> MakeCell(const Ptr<DB::ChicChoice>& choice);
    void ShowSet(const Ptr<DB::ChicChoice>& set);

    /// The tab of the last selection; -1 after every tab build, so that the tab chosen then is built afresh.
    int _lastSelectCCT = -1;
    bool _showDetailOnce = true;
    Subscription _listChanged;
};
