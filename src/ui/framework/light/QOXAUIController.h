#pragma once

#include "runtime/Signal.h"

class IUIControllerViewModel {
public:
    virtual ~IUIControllerViewModel() = default;

    /// Raised once, and then cleared.
    Signal<> OnCloseAction;
    bool Enabled = false;

    virtual void OnUIClosed() = 0;
};

class IPopupViewModel : public IUIControllerViewModel {};

/// Enables view models, the popups among them one after another.
class QOXAUIController {
public:
    static QOXAUIController& Instance();

    void ShowViewModel(const Ptr<IUIControllerViewModel>& viewModel);
    void CloseViewModel(const Ptr<IUIControllerViewModel>& viewModel);

private:
    Ptr<IUIControllerViewModel> _popup;
};
