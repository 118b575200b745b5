#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class SlotPanelViewModel : public BaseViewModel {
public:
    Property<bool> IsShow{this, "IsShow", true};
    Property<bool> CanHide{this, "CanHide", true};
    Property<bool> ShortenList{this, "ShortenList"};
    Property<int> ReadySlotCount{this, "ReadySlotCount"};

    void ReloadSlotList(bool /*isChangeBoutique*/) {}
    void UpdateSlotsTime() {}
};
