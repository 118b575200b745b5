#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class ClubFindPanelViewModel : public BaseViewModel {
public:
    struct Params {
        std::string PreviousState;
    };

    void Init(Params) {}
};
