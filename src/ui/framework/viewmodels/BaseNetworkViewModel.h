#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/framework/viewmodels/LoadingStatus.h"

/// The view model of a screen that waits on the back end.
class BaseNetworkViewModel : public BaseViewModel {
public:
    Property<LoadingStatus> LoadStatus{this, "LoadStatus"};

    /// Also logs the previous screen again.
    bool DoClose() override;
};
