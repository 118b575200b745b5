#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class ContestTipViewModel : public BaseViewModel {
public:
    struct Parameters {
        std::string Title;
        std::string TipImagePath;
        int Duration = 0;
    };

    void Init(Parameters) {}
};
