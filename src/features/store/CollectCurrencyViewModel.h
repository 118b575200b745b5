#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// "You found ..." with an amount that has just been credited: it slides in, stays a few seconds and closes itself.
/// The opener learns of the end through its callback.
class CollectCurrencyViewModel : public BaseViewModel {
public:
    struct Params {
        /// A `CurrencyType` name; anything but tickets and gems counts as coins.
        std::string CurrencyType;
        int Amount = 0;
    };

    Params Param;

    void Init(Params parameters);
    void Dispose() override;

    /// The sprite and the word, in the plural that the amount needs.
    std::string IconName() const;
    std::string AmountText() const;
};
