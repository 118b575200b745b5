#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the growth fund: shown once the fund is on and read, with a sign while a reward waits.
class GrowthFundIndicatorViewModel : public BaseViewModel {
public:
    GrowthFundIndicatorViewModel();

    Property<bool> IsShow{this, "IsShow"};
    /// A reward waits for its claim, or a new level has been reached since the panel last looked.
    Property<bool> HasClaimable{this, "HasClaimable"};
    Property<std::string> BalloonText{this, "BalloonText"};
    Command ShowGrowthFundCommand{this, &GrowthFundIndicatorViewModel::ShowGrowthFund};

    void Refresh();

private:
    void ShowGrowthFund();

    Subscription _changed;
};
