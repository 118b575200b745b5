#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class UnlockPopupViewModel : public BaseViewModel {
public:
    struct Parameters {
        std::string Name;
        std::string Thumbnail;
        std::string SpriteName;
        bool CanOrderItem = false;
        bool CanWearItem = false;
        std::string Description;
    };

    void Init(Parameters) {}
};
