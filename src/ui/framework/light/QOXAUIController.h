#pragma once

#include "runtime/Ptr.h"
#include "runtime/Value.h"

#include <functional>
#include <vector>

/// A view model that the UI controller shows and closes.
class IUIControllerViewModel {
public:
    virtual ~IUIControllerViewModel() = default;

    /// Runs once when the controller closes it, and is then cleared.
    std::function<void()> OnCloseAction;
    bool Enabled = false;
    /// The one that was current when this one was shown.
    Ptr<IUIControllerViewModel> LastViewModel;

    virtual void Init(const Value& para) = 0;
    /// After the controller has closed it.
    virtual void OnUIClosed() = 0;
};

/// A popup: one at a time, the others waiting in turn.
class IPopupViewModel : public IUIControllerViewModel {};

/// Shows and closes view models, holding back a popup while another is open: it shows once the first one closes.
/// Main thread only.
class QOXAUIController {
public:
    static QOXAUIController& Instance();

    /// The popups open now, the first on top.
    std::vector<Ptr<IPopupViewModel>> PopupViewList;
    Ptr<IUIControllerViewModel> CurrentViewModel;

    /// A missing view model is an error.
    void ShowViewModel(const Ptr<IUIControllerViewModel>& viewModel);
    void CloseViewModel(const Ptr<IUIControllerViewModel>& viewModel);
};
