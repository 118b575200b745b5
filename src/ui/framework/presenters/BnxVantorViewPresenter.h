#pragma once

#include "ui/framework/presenters/BnxBaseVantorViewPresenter.h"
#include "ui/framework/viewkit/UINavigationController.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {

/// Stacks screens on one master navigation controller, in a window that it makes under the UI camera. A screen on a
/// layer that this camera does not draw is only switched on.
class BnxVantorViewPresenter : public BnxBaseVantorViewPresenter {
public:
    using Screen = Handle<ViewKit::UIViewController>;

    /// The application that made the set-up, if any; the presenter asks nothing of it.
    explicit BnxVantorViewPresenter(Handle<const IBnxApplicationDelegate> applicationDelegate = {});

    const Handle<const IBnxApplicationDelegate>& ApplicationDelegate() const { return _applicationDelegate; }
    /// Empty until the first screen is shown, and after `Clear`.
    const Handle<ViewKit::UINavigationController>& MasterNavigationController() const { return _master; }
    /// The master's top screen; empty without a master.
    Screen CurrentTopViewController() const;

    void Show(const Ptr<ViewModelRequest>& request) final;
    void ChangePresentation(const PresentationHint& hint) override;
    Ptr<ViewModelBase> GetVisibleViewModel() override;
    bool PresentModalViewController(const Screen& viewController, bool animated) override;

protected:
    virtual void ShowView(const Screen& view);
    virtual void Close(const Ptr<ViewModelBase>& toClose);
    virtual void ClearTop();
    virtual void ClearStack();
    virtual void Clear();
    /// Takes the top screen off the master.
    virtual void CloseModalViewController();

    /// The master to be: a navigation controller that takes the first screen as its root once it is in the window.
    virtual Handle<ViewKit::UINavigationController> CreateNavigationController(const Screen& viewController);
    /// Runs when a new master has been made, before it is in the window.
    virtual void OnMasterNavigationControllerCreated() {}
    /// Puts the controller first under the UI camera and makes it the window's root.
    virtual void SetWindowRootViewController(const Handle<ViewKit::UIViewController>& controller);

    static bool IsModal(const Screen& view);
    static Ptr<ViewModelBase> ViewModelOf(const Screen& view);

private:
    void ShowFirstView(const Screen& viewController);

    Handle<const IBnxApplicationDelegate> _applicationDelegate;
    Handle<ViewKit::UIWindow> _window;
    Handle<ViewKit::UINavigationController> _master;
};

}
