#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class DailySpecialPanelViewModel : public BaseViewModel {
public:
    static inline bool IsShowing = false;
};
