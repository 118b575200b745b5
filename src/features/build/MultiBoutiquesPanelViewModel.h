#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class MultiBoutiquesPanelViewModel : public BaseViewModel {
public:
    Property<int> TotalReadyCount{this, "TotalReadyCount"};
    bool IsLoading = false;

    void CheckForReadyOrders() {}
};
