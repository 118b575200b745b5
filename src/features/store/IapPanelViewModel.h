#pragma once

// TODO: not built yet

#include "player/CurrencyType.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class IapPanelViewModel : public BaseViewModel {
public:
    struct Parameters {
        ::CurrencyType CurrencyType = ::CurrencyType::CURRENCY_COIN;
        int RequiredAmount = 0;
    };

    void Init(Parameters) {}
};
