#pragma once

#include "features/orders/SalesReportPanelViewModel.h"

/// The same of what was sold while the game was closed. Closing it pays that into the register.
class ReturningSalesReportPanelViewModel : public SalesReportPanelViewModel {
public:
    void Init();
    bool DoClose() override;
};
