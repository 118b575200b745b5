#pragma once

#include "ui/framework/presenters/BnxBaseVantorViewPresenter.h"
#include "ui/framework/viewkit/UINavigationController.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {

/// Stacks screens on one master navigation controller, in a window that it makes under the UI camera. A screen on a
/// layer that this camera does not draw is only switched on.
class BnxVantorViewPresenter : public BnxBaseVantorViewPresenter {
public:
    using Screen = Handle<ViewKit::UIViewController>;

    BnxVantorViewPresenter();

    /// Empty until the first screen is shown, and after `Clear`.
    const Handle<ViewKit::UINavigationController>& MasterNavigationController() const { return _master; }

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

    static bool IsModal(const Screen& view);
    static Ptr<ViewModelBase> ViewModelOf(const Screen& view);

private:
    void ShowFirstView(const Screen& viewController);

    Handle<ViewKit::UIWindow> _window;
    Handle<ViewKit::UINavigationController> _master;
};

}
