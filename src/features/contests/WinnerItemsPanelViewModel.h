#pragma once

#include "data/Rows.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class IDressupObject;

/// One thing that a contest entry wears: its thumbnail, name, and its price or what keeps it locked.
class WinnerItemsElementViewModel : public BaseViewModel {
public:
    WinnerItemsElementViewModel(int index, Ptr<IDressupObject> dressupObject, std::string rank);

    const int Index;
    const Ptr<IDressupObject> dressupObject;
    const std::string Rank;
    std::string Name;
    std::string ItemThumbnail;
    Property<bool> IsSold{this, "IsSold"};
    Property<bool> Locked{this, "Locked"};
    /// "Lv.12", "VIP", "Locked"; empty when nothing locks it.
    Property<std::string> lockMessage{this, "lockMessage"};
    Property<bool> IsCost{this, "IsCost"};
    Property<int> Cost{this, "Cost"};
    Property<bool> IsGemPrice{this, "IsGemPrice"};
    Command BuyCommand{this, &WinnerItemsElementViewModel::Buy};

    /// Whether the player owns it now.
    void Update();

private:
    void Buy();
    bool _buying = false;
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
    ObservableList<Ptr<WinnerItemsElementViewModel>> ItemList;

    /// Builds the rows.
    void OnTabChanged();

private:
    Ptr<::UserDataService> _userDataService;
    bool _released = false;
};
