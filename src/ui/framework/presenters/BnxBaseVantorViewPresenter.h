#pragma once

#include "engine/scene/Component.h"
#include "kits/binding/ViewDispatcher.h"
#include "kits/widgets/InputCamera.h"

namespace ViewKit {
class UIViewController;
}

namespace Corvane::Bindwell::Vantor::Views::Presenters {

/// The application that makes the set-up. The presenter keeps it and asks nothing of it.
class IBnxApplicationDelegate {
public:
    virtual ~IBnxApplicationDelegate() = default;
};

/// An application delegate for an application that needs no more of one than its UI camera.
class BnxApplicationDelegate : public Component, public IBnxApplicationDelegate {
public:
    Handle<Ui::InputCamera> UICamera;
};

class IBnxVantorViewPresenter : public IViewPresenter {
public:
    /// That of the screen that the player sees, if any.
    virtual Ptr<ViewModelBase> GetVisibleViewModel() = 0;
};

class IBnxVantorModalHost {
public:
    virtual ~IBnxVantorModalHost() = default;
    virtual bool PresentModalViewController(const Handle<ViewKit::UIViewController>& viewController, bool animated) = 0;
    virtual void NativeModalViewControllerDisappearedOnItsOwn() = 0;
};

/// The presenter that does nothing.
class BnxBaseVantorViewPresenter : public Object, public IBnxVantorViewPresenter, public IBnxVantorModalHost {
public:
    void Show(const Ptr<ViewModelRequest>&) override {}
    void ChangePresentation(const PresentationHint& hint) override;
    Ptr<ViewModelBase> GetVisibleViewModel() override { return nullptr; }
    bool PresentModalViewController(const Handle<ViewKit::UIViewController>&, bool) override { return false; }
    void NativeModalViewControllerDisappearedOnItsOwn() override {}
};

}
