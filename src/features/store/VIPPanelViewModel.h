#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class VIPPanelViewModel : public BaseViewModel {
public:
    /// The level on which the next panel opens.
    static inline Ptr<DB::VIPLevelConfig> SelectedVIPLevelConfig;
    static inline bool CanJump = false;
};
