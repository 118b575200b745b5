#pragma once

#include "features/orders/PaymentGate.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class DecorateViewModel;

/// One cell of the capacity panel: the racks or tables in place against what the boutique holds, or the boutique's
/// expansion level against its levels, with the prices of the next.
class FurnitureCapacityElementViewModel : public BaseViewModel {
public:
    static constexpr int RackTypeId = 1;
    static constexpr int TableTypeId = 2;
    static constexpr int ExpandTypeId = -1;
    /// The level from which the store-all button shows.
    static constexpr int RemoveAllUnlockLevel = 6;

    /// `decorate` may be empty: the cell then reaches the main menu's.
    explicit FurnitureCapacityElementViewModel(int furnitureTypeId, const Ptr<::DecorateViewModel>& decorate = {});

    int FurnitureTypeId() const { return _furnitureTypeId; }

    Property<std::string> FurnitureTypeIcon{this, "FurnitureTypeIcon"};
    /// Racks and tables: the capacity; the expansion: the boutique's number of levels.
    Property<int> CurrentMaxCapacity{this, "CurrentMaxCapacity"};
    /// Racks and tables: the pieces in place; the expansion: the boutique's level.
    Property<int> CurrentOccupiedCapacity{this, "CurrentOccupiedCapacity"};
    Property<bool> ShowConfirmCancel{this, "ShowConfirmCancel"};
    /// Each write of true plays the banner.
    Property<bool> ShowExpandBoutiqueCongrats{this, "ShowExpandBoutiqueCongrats"};
    Property<bool> UpdateGrid{this, "UpdateGrid"};
    Property<std::string> ExpandBoutiqueCongratsMessage{this, "ExpandBoutiqueCongratsMessage"};
    Property<std::string> ExpandBoutiqueCongratsIcon{this, "ExpandBoutiqueCongratsIcon"};
    Property<std::string> ExpandBoutiqueCongratsThumbnail{this, "ExpandBoutiqueCongratsThumbnail"};
    Property<int> GemPrice{this, "GemPrice"};
    Property<int> CoinPrice{this, "CoinPrice"};

    /// Shown; write it through `SetActive`.
    Property<bool> Active{this, "Active"};
    void SetActive(bool active);

    Command OnSelectCommand{this, &FurnitureCapacityElementViewModel::OnSelect};
    Command OnConfirmCoinCommand{this, [this] { OnConfirm("coin"); }};
    Command OnConfirmGemCommand{this, [this] { OnConfirm("gem"); }};
    Command OnCancelCommand{this, &FurnitureCapacityElementViewModel::OnCancel};
    Command OnCongratsFinishCommand{this, &FurnitureCapacityElementViewModel::OnCongratsFinish};

    void RefreshOccupied();
    void SetVisibility();
    void OnSelect();
    void OnConfirm(const std::string& currency);
    void OnCancel();
    /// At the end of the banner: the boutique is shown at its new size and the screen starts again.
    void OnCongratsFinish();

private:
    void UpdateSelf();
    void OnPaid(int boutiqueId, int newLevel);
    Ptr<::DecorateViewModel> Decorate() const;

    int _furnitureTypeId;
    int _minUnlockLevel = 0;
    /// Whether a paid expansion waits for the end of its banner; confirms are ignored meanwhile.
    bool _isExpanding = false;
    WeakPtr<::DecorateViewModel> _decorate;
    PaymentGate _payments;
};

/// The capacity panel beside the decorate catalogue: it shows the rack, table or expansion cell of the chosen tab.
class FurnitureCapacityViewModel : public BaseViewModel {
public:
    using Cell = Ptr<FurnitureCapacityElementViewModel>;

    explicit FurnitureCapacityViewModel(const Ptr<::DecorateViewModel>& decorate = {});

    Property<Cell> RackCapacityElementViewModel{this, "RackCapacityElementViewModel"};
    Property<Cell> TableCapacityElementViewModel{this, "TableCapacityElementViewModel"};
    Property<Cell> ExpandBoutiqueCapacityElementViewModel{this, "ExpandBoutiqueCapacityElementViewModel"};
    /// Written whenever the cells on show may have changed.
    Property<bool> TriggerRefreshGrid{this, "TriggerRefreshGrid"};

    /// The callback learns whether a cell is now on show.
    void Show(int furnitureTypeId, const std::function<void(bool)>& callBack = {});
    void Hide();
    void OnLevelUp() {}
};
