#pragma once

// TODO: not built yet

#include "features/contests/ContestRequirementGoParameter.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class DecorateViewModel : public BaseViewModel {
public:
    int TaskId = 0;
    Property<bool> IsSnapShot{this, "IsSnapShot"};

    void OnEnter() {}
    void OnLeave() {}
    void ChooseManufacturer(int /*manufacturerId*/, int /*furnitureId*/) {}
    void ChooseFurnitureType(int /*furnitureTypeId*/, int /*furnitureId*/) {}
    void InitFurnitureType(int /*mode*/) {}
    void ResetUIState() {}
    void OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>&) {}
};
