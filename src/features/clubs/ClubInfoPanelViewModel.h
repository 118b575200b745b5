#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class ClubInfoPanelViewModel : public BaseViewModel {
public:
    struct Params {
        std::string ClubId;
        std::string PreviousState;
    };

    void Init(Params) {}
};
