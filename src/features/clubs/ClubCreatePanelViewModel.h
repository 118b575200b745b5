#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class ClubCreatePanelViewModel : public BaseViewModel {
public:
    struct Params {
        std::string From;
    };

    void Init(Params) {}
};
