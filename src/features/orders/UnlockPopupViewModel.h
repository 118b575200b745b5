#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

#include <optional>
#include <string>

/// Shows something that has just been unlocked, for two seconds.
class UnlockPopupViewModel : public BaseViewModel {
public:
    struct Parameters {
        std::string Name;
        /// Empty when its files are not on the device.
        std::string Thumbnail;
        std::string SpriteName;
        bool CanOrderItem = false;
        bool CanWearItem = false;
        /// In place of what the two flags would say, even where it is empty.
        std::optional<std::string> Description;
    };

    std::string ItemName;
    std::string UnlockDescription;
    std::string Thumbnail;
    std::string SpriteName;
    /// An occasion's picture stands on its colour.
    bool IconBgEnabled = false;

    void Init(Parameters parameters);
    void Dispose() override;
};
