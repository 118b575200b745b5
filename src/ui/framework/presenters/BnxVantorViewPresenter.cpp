/*
 * Takes a request from view model to visible screen, and takes screens away again. `Show` creates
 * the screen, loads its view and hands it to the virtual `ShowView`, while `ChangePresentation`
 * turns hints into virtual calls that remove screens. Both work on one master navigation
 * controller, which is made for the first screen and dropped by `Clear`. The window is made once,
 * in the constructor, and outlasts any master.
 */
#include "ui/framework/presenters/BnxVantorViewPresenter.h"

#include "engine/render/Camera.h"
#include "kits/binding/BindingTrace.h"
#include "kits/widgets/InputCamera.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIWindow.h"
#include "ui/framework/views/IBnxVantorView.h"

using namespace ViewKit;

namespace Corvane::Bindwell::Vantor::Views::Presenters {

BnxVantorViewPresenter::BnxVantorViewPresenter(Handle<const IBnxApplicationDelegate> applicationDelegate)
    : _applicationDelegate(std::move(applicationDelegate))
{
    const auto camera = UILayer::FindCamera();
    // Without a camera there is no window, and `ShowView` can then do no more than switch views
    // on.
    if (!camera) {
        BindingTrace::Error("Cannot find Camera for UI layer");
        return;
    }
    _window = UIWindow::Create();
    UILayer::Place(_window->GetTransform(), camera->GetTransform());
}

void BnxVantorViewPresenter::Show(const Ptr<ViewModelRequest>& request)
{
    const Screen view = IBnxVantorView::CreateViewControllerFor(request);
    if (!view)
        throw CastError("Passed in IBnxVantorView is not a UIViewController");
    try {
        // Before anything is placed: the view model may navigate as it starts.
        view->LoadView();
    } catch (const std::exception&) {
        // Nothing else holds the screen yet, so a failed load has to destroy it before the error
        // goes on to the caller.
        Destroy(view->GetObject());
        throw;
    }
    ShowView(view);
}

void BnxVantorViewPresenter::ShowView(const Screen& view)
{
    // The window is tested first because the camera is reached through it.
    if (!_window || !_window->GetCamera()->CullingMask.Contains(view->GetObject()->Layer()))
        view->View()->GetObject()->SetActive(true);
    else if (_master)
        _master->PushViewController(view, true);
    else
        ShowFirstView(view);
}

void BnxVantorViewPresenter::ShowFirstView(const Screen& viewController)
{
    // In place before its root appears, which may show the next screen.
    _master = CreateNavigationController(viewController);
    _master->SetName("UINavigationController - Master");
    // `_master` is already set, so an override can reach it through `MasterNavigationController`,
    // but the first screen is not in it yet.
    OnMasterNavigationControllerCreated();
    SetWindowRootViewController(_master);
    _master->SetViewControllers({viewController});
}

Handle<UINavigationController> BnxVantorViewPresenter::CreateNavigationController(const Screen& /*viewController*/)
{
    return UINavigationController::Create()->InitWithNavigationBar();
}

void BnxVantorViewPresenter::SetWindowRootViewController(const Handle<UIViewController>& controller)
{
    // The controller is placed beside the window, under the parent they share, and not under the
    // window.
    UILayer::Place(controller->GetTransform(), _window->GetTransform()->Parent());
    controller->GetTransform()->SetAsFirstSibling();
    _window->SetRootViewController(controller);
}

BnxVantorViewPresenter::Screen BnxVantorViewPresenter::CurrentTopViewController() const
{
    return _master ? _master->TopViewController() : nullptr;
}

bool BnxVantorViewPresenter::PresentModalViewController(const Screen& viewController, bool animated)
{
    viewController->SetName(viewController->Name() + " - Modal");
    // The top screen does the presenting, so a master with a screen on it must exist before this
    // is called.
    CurrentTopViewController()->PresentViewController(viewController, animated);
    return true;
}

void BnxVantorViewPresenter::ChangePresentation(const PresentationHint& hint)
{
    // The first matching type wins, so a hint derived from `ClosePresentationHint` counts as a
    // close.
    if (const auto* close = dynamic_cast<const ClosePresentationHint*>(&hint))
        Close(close->ViewModelToClose);
    else if (dynamic_cast<const BnxClearTopPresentationHint*>(&hint))
        ClearTop();
    else if (dynamic_cast<const BnxClearStackPresentationHint*>(&hint))
        ClearStack();
    else if (dynamic_cast<const BnxClearPresentationHint*>(&hint))
        Clear();
    else
        BnxBaseVantorViewPresenter::ChangePresentation(hint);
}

void BnxVantorViewPresenter::Close(const Ptr<ViewModelBase>& toClose)
{
    // Only the top screen can be closed. With A under B, a request to close A's view model logs a
    // warning and leaves both in place. `toClose` must not be empty, as its name is read before
    // the checks.
    const Screen top = _master ? _master->TopViewController() : nullptr;
    const std::string name = toClose->ToString();
    if (!top)
        BindingTrace::Warning("Don't know how to close this viewmodel {} - no topmost", name);
    else if (!top.Is<IBnxVantorView>())
        BindingTrace::Warning("Don't know how to close this viewmodel {} - topmost {} is not a IBnxVantorView", name,
                              top->Name());
    else if (ViewModelOf(top) != toClose)
        BindingTrace::Warning("Don't know how to close this viewmodel {} - topmost {} does not present this viewmodel",
                              name, top->Name());
    else
        _master->PopViewController(true);
}

void BnxVantorViewPresenter::CloseModalViewController()
{
    // The master's own top, whatever a subclass makes of a clear.
    if (_master)
        _master->PopViewController(true);
}

void BnxVantorViewPresenter::ClearTop()
{
    if (_master)
        _master->PopViewController(true);
}

void BnxVantorViewPresenter::ClearStack()
{
    // The root screen and the master stay; `Clear` is what removes them.
    if (_master)
        _master->PopToRootViewController(true);
}

void BnxVantorViewPresenter::Clear()
{
    // The field is emptied as the master is taken out, so the next screen shown starts a new one,
    // and a second `Clear` does nothing.
    if (const auto master = std::exchange(_master, nullptr)) {
        Destroy(master->GetObject());
        Destroy(master->View()->GetObject());
    }
}

Ptr<ViewModelBase> BnxVantorViewPresenter::GetVisibleViewModel()
{
    return _master ? ViewModelOf(_master->VisibleViewController()) : nullptr;
}

bool BnxVantorViewPresenter::IsModal(const Screen& view)
{
    // The screen's own class decides, by implementing the interface; the request has no say.
    return view.Is<IBnxModalVantorView>();
}

Ptr<ViewModelBase> BnxVantorViewPresenter::ViewModelOf(const Screen& view)
{
    // A screen that is no `IBnxVantorView` yields none, so it never matches a real view model in a
    // close.
    const auto bindable = view.As<IBnxVantorView>();
    return bindable ? bindable->UntypedViewModel() : nullptr;
}

}
