#pragma once

#include "runtime/ScopeExit.h"
#include "ui/framework/views/IBnxVantorView.h"

namespace Corvane::Bindwell::Vantor::Views {

/// Makes a screen of one of the controllers: its view model is built when its view loads, hears when it shows and
/// hides, and is disposed with it.
template <class Controller> class BindableController : public Controller, public IBnxVantorView {
public:
    void ViewWillAppear(bool animated) override
    {
        Controller::ViewWillAppear(animated);
        ViewWillAppearCalled.Raise(animated);
    }

    void ViewDidAppear(bool animated) override
    {
        Controller::ViewDidAppear(animated);
        ViewDidAppearCalled.Raise(animated);
        TellVisible(true);
    }

    void ViewWillDisappear(bool animated) override
    {
        Controller::ViewWillDisappear(animated);
        ViewWillDisappearCalled.Raise(animated);
    }

    void ViewDidDisappear(bool animated) override
    {
        Controller::ViewDidDisappear(animated);
        ViewDidDisappearCalled.Raise(animated);
        TellVisible(false);
    }

    void Dispose() override
    {
        DisposeViewModel();
        Controller::Dispose();
    }

protected:
    BindableController() { static_cast<void>(&LinkDescription<BindableController, Controller>::Instance); }

    void ViewDidLoad() override
    {
        Controller::ViewDidLoad();
        OnViewCreate();
        ViewDidLoadCalled.Raise();
    }

    /// The bindings go even when an override of `Dispose` fails, or leaves its base out.
    void OnDestroy() override
    {
        const ScopeExit release([this] { GetBindingContext().ClearAllBindings(); });
        if (const auto viewModel = UntypedViewModel())
            viewModel->MarkReleased();
        Controller::OnDestroy();
        ClearDisposables();
    }
};

}
