#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class DealCollectorPanelViewModel : public BaseViewModel {
public:
    struct Params {
        int PageNumber = 0;
        bool ShowStampingAnimation = false;
    };

    void Init(Params) {}
};
