#pragma once

#include "features/contests/ContestRequirementGoParameter.h"
#include "features/orders/DesignPopupViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/orders/catalogue/AssetPanelViewModel.h"
#include "runtime/OrderedMap.h"

#include <optional>

/// The order screen: the player picks a product from the catalogue, designs it once, and orders it into an empty slot.
/// The main menu makes the one instance, and gives it the slot bar.
class OrderViewModel : public BaseViewModel {
public:
    enum class OrderTab { None, Brand, Catogory };
    enum class PanelTypeEnum { FASHION, ACCESSORIES, SPECIAL, BEAUTY, BRANDS };

    Ptr<AssetPanelViewModel> AssetPanel;
    Ptr<::DesignPopupViewModel> DesignPopupViewModel;
    Ptr<SlotPanelViewModel> SlotPanel;

    Property<PanelTypeEnum> PanelType{this, "PanelType"};
    /// The designed product whose details are open, if any.
    Property<Ptr<DB::Product>> DisplayedAsset{this, "DisplayedAsset"};
    Property<bool> IsShowSort{this, "IsShowSort"};
    /// A position in the list for the view to scroll to, and then to report with `OnFinishScrollToIndex`; or -1.
    Property<int> SetContentIndex{this, "SetContentIndex", -1};

    Command SelectTabCommand{this, &OrderViewModel::SelectTab};
    /// Opening the sort panel closes the product's details and the design popup.
    Command ExpandSortCommand{this, &OrderViewModel::ExpandSort};
    /// Closes the sort panel where it is open.
    Command CloseSortFilterCommand{this, &OrderViewModel::CloseSortFilter};
    Command OpenFilterCommand{this, &OrderViewModel::OpenFilter};
    Command HideDisplayPanelCommand{this, &OrderViewModel::HideDisplayPanel};
    Command OrderAssetCommand{this, &OrderViewModel::OrderAsset};
    Command DesignCommand{this, &OrderViewModel::DesignAsset};
    /// For developers.
    Command StockDirectlyCommand{this, &OrderViewModel::StockDirectly};
    Command DoneCommand{this, &OrderViewModel::Done};

    void Init();
    /// Opens on the first group of the last tab, unless something has been chosen.
    void OnEnter();
    void OnLeave();
    void Dispose() override;

    /// These do nothing for an unknown id.
    void ChooseProduct(int productId, OrderTab tab);
    void ChooseBrand(int brandId);
    void ChooseCategory(int categoryId);
    void OnFinishScrollToIndex();
    void OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>& shortcut);

    /// For panels that cover the screen, since the model is drawn over everything.
    void HideCloseUpAsset();
    void ShowCloseUpAsset();
    /// Open the store on the page of that currency, with the model hidden until it closes. The amount is the whole
    /// price, not what is missing.
    void OnNotEnoughGem(int requiredAmount);
    void OnNotEnoughCoin(int requiredAmount);

private:
    void ShowTab(PanelTypeEnum tab);
    void SelectTab(PanelTypeEnum tab);
    void UpdateLockedState();
    void OnAssetSelected(const Ptr<DB::Product>& product);
    void HideDisplayPanel();
    /// The panel, and whatever else stands in the close-up view.
    void HideEverything();
    void ExpandSort();
    void CloseSortFilter();
    void OpenFilter();
    void Done();
    void GoToCondition(const DB::ContestRequirementContent& condition);
    /// An unlock quest holds it back, and it is not hers yet.
    bool IsHeldByQuest(const DB::Product& product) const;

    // OrderViewModel.Buying.cpp
    void OrderAsset();
    bool WarnOfMissingFurniture(const Ptr<DB::Product>& product);
    void OrderFinish(const Ptr<DB::UserSlot>& slot, const Ptr<DB::Product>& product);
    void AskAboutNotifications();
    void RequestPoll();
    void DesignAsset();
    void DesignFinish(const Ptr<DB::Product>& product);
    void StockDirectly();
    void OpenStore(CurrencyType currency, int requiredAmount);

    PaymentGate _payments;
    bool _requestedPolljoy = false;
    /// The lowest level of a product of each category, for a category of the strip that has no row of its own.
    std::optional<OrderedMap<int, int>> _minLevelRequirementDict;
};

DESCRIBE_ENUM(OrderViewModel::PanelTypeEnum, FASHION, ACCESSORIES, SPECIAL, BEAUTY, BRANDS)
