#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"

class MysteryPanelViewModel : public BaseViewModel {
public:
    struct Parameters {
        int SelectedSetId = 0;
    };

    void Init(Parameters) {}

    /// Its opener goes on when it closes.
    void Dispose() override
    {
        ReportToOpener();
        BaseViewModel::Dispose();
    }
};
