#include "ui/framework/presenters/BnxModalNavSupportVantorViewPresenter.h"

#include "kits/binding/BindingTrace.h"
#include "kits/binding/ViewModelBase.h"
#include "kits/widgets/Widget.h"
#include "runtime/Log.h"

#include <algorithm>

using namespace ViewKit;

namespace Corvane::Bindwell::Vantor::Views::Presenters {

namespace {

/// A popup's frame dims the screen by itself; over the shield that would be twice.
void ClearScrim(const Handle<UIView>& view)
{
    const auto scrim = view->GetTransform()->FindDescendant("Scrim");
    if (const auto widget = scrim ? scrim->GetComponent<Ui::Widget>() : nullptr)
        widget->SetAlpha(0);
}

}

BnxVantorViewPresenter::Screen BnxModalNavSupportVantorViewPresenter::CurrentModalViewController() const
{
    return _modalNavigation ? _modalNavigation->TopViewController() : nullptr;
}

Handle<UINavigationController> BnxModalNavSupportVantorViewPresenter::CreateModalNavigationController()
{
    return UINavigationController::Create()->InitWithNavigationBar();
}

void BnxModalNavSupportVantorViewPresenter::ShowView(const Screen& view)
{
    if (IsModal(view) && MasterNavigationController())
        return ShowModal(view);
    if (!CurrentModalViewController())
        return BnxVantorViewPresenter::ShowView(view);

    Log::Error("Cannot show: {}", view->Name());
    ClearTop();
    ClearStack();
    Clear();
    ShowView(view);
}

void BnxModalNavSupportVantorViewPresenter::ShowModal(const Screen& view)
{
    if (!MasterNavigationController()->TopViewController()->TransitioningDelegate)
        ClearScrim(view->View());
    if (CurrentModalViewController())
        return _modalNavigation->PushViewController(view, true);

    // A new navigation controller, which comes in by its own style: it slides up from below, whatever its first screen.
    const auto navigation = _modalNavigation = CreateModalNavigationController();
    // Presented first, so that a screen which closes itself as it appears finds something to dismiss.
    PresentModalViewController(navigation, true);
    navigation->PushViewController(view, true);
}

void BnxModalNavSupportVantorViewPresenter::Close(const Ptr<ViewModelBase>& toClose)
{
    const Screen modal = CurrentModalViewController();
    if (!modal)
        return BnxVantorViewPresenter::Close(toClose);
    if (ViewModelOf(modal) == toClose)
        return CloseModalViewController();
    // The screen named closes, never the top one in its place, and those opened over it stay: a tip whose time runs
    // out under the VIP panel opened over it goes from under the panel.
    const auto& modals = _modalNavigation->ViewControllers();
    const auto below =
        std::ranges::find_if(modals, [&](const Screen& screen) { return ViewModelOf(screen) == toClose; });
    if (below != modals.end())
        return _modalNavigation->RemoveViewController(*below);
    // A tab's screen that the menu leaves while the store opened over it shows goes with the modal screens over it.
    const auto& master = MasterNavigationController();
    const Screen top = master ? master->TopViewController() : nullptr;
    if (top && ViewModelOf(top) == toClose) {
        Clear();
        return BnxVantorViewPresenter::Close(toClose);
    }
    BindingTrace::Warning("Don't know how to close this viewmodel {} - modal {} shows and nothing under it presents it",
                          toClose ? toClose->ToString() : "none", modal->Name());
}

void BnxModalNavSupportVantorViewPresenter::CloseModalViewController()
{
    if (!CurrentModalViewController())
        return BnxVantorViewPresenter::CloseModalViewController();
    if (_modalNavigation->ViewControllers().size() > 1)
        _modalNavigation->PopViewController(true);
    else
        std::exchange(_modalNavigation, nullptr)->DismissViewController(true);
}

void BnxModalNavSupportVantorViewPresenter::ClearTop()
{
    if (CurrentModalViewController())
        _modalNavigation->PopViewController(true);
    else
        BnxVantorViewPresenter::ClearTop();
}

void BnxModalNavSupportVantorViewPresenter::ClearStack()
{
    if (CurrentModalViewController())
        _modalNavigation->PopToRootViewController(false);
    else
        BnxVantorViewPresenter::ClearStack();
}

void BnxModalNavSupportVantorViewPresenter::Clear()
{
    if (CurrentModalViewController())
        std::exchange(_modalNavigation, nullptr)->DismissViewController(false);
    else
        BnxVantorViewPresenter::Clear();
}

Ptr<ViewModelBase> BnxModalNavSupportVantorViewPresenter::GetVisibleViewModel()
{
    return CurrentModalViewController() ? ViewModelOf(_modalNavigation->VisibleViewController())
                                        : BnxVantorViewPresenter::GetVisibleViewModel();
}

void BnxModalNavSupportVantorViewPresenter::NativeModalViewControllerDisappearedOnItsOwn()
{
    if (!std::exchange(_modalNavigation, nullptr))
        BindingTrace::Error("How did a modal disappear when we didn't have one showing?");
}

}
