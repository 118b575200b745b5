#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the growth fund: shown once the fund is on and read, with a sign while a reward waits.
class GrowthFundIndicatorViewModel : public BaseViewModel {
public:
    GrowthFundIndicatorViewModel();

    Property<bool> IsShow{this, "IsShow"};
    Property<bool> HasClaimable{this, "HasClaimable"};
    Command ShowGrowthFundCommand{this, &GrowthFundIndicatorViewModel::ShowGrowthFund};

    void Refresh();

private:
    void ShowGrowthFund();

    Subscription _changed;
};
