#pragma once

// TODO: not built yet

#include "features/contests/ContestRequirementGoParameter.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class ContestIndicatorViewModel : public BaseViewModel {
public:
    enum class Position { Dressup, Boutique };

    explicit ContestIndicatorViewModel(Position) {}

    int ActiveContestId = 0;
    Property<bool> IsShow{this, "IsShow"};
    std::function<void(const Ptr<ContestRequirementGoParameter>&)> Callback;
    Command ShowContestDetailsCommand;

    void Refresh() {}
    void OnCanShowChanged(bool) {}
    void UpdateCanShow(bool) {}
};
