#pragma once

// TODO: not built yet

#include "features/contests/ContestRequirementGoParameter.h"
#include "features/orders/SlotPanelViewModel.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class OrderViewModel : public BaseViewModel {
public:
    enum class OrderTab { None, Brand, Catogory };

    Ptr<SlotPanelViewModel> SlotPanel;

    void OnEnter() {}
    void OnLeave() {}
    void ChooseProduct(int /*productId*/, OrderTab) {}
    void ChooseBrand(int /*brandId*/) {}
    void ChooseCategory(int /*categoryId*/) {}
    void HideCloseUpAsset() {}
    void ShowCloseUpAsset() {}
    void OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>&) {}
};
