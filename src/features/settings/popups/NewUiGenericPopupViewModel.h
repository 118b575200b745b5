#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// Shows nothing: it holds a place among the screens while a light view is up. The opener's callback gets this view
/// model each time it becomes visible, and closes it when the light view has gone.
class NewUiGenericPopupViewModel : public BaseViewModel {
public:
    void OnVisible(bool isVisible) override;
    void Close() { DoClose(); }
};
