/*
 * Sends each request either into the selected tab or on to the modal presenter it extends.
 * `OpenTab` decides this anew on each call, from the master's root, the modal stack and the
 * selected tab, so no tab is remembered here that could go stale. Modal stacks also get a delegate
 * with push and pop transitions of their own.
 */
#include "ui/framework/presenters/BnxModalTabBarNavSupportVantorViewPresenter.h"

#include "ui/framework/viewkit/Transitions.h"
#include "ui/framework/viewkit/UITabBarController.h"

using namespace ViewKit;

namespace Corvane::Bindwell::Vantor::Views::Presenters {

namespace {

class ModalNavigationDelegate final : public UINavigationControllerDelegate {
public:
    TransitionAnimator GetAnimationControllerForOperation(UINavigationControllerOperation operation) override
    {
        if (operation == UINavigationControllerOperation::Push)
            return New<UINavigationControllerPushModalTransitioning>();
        if (operation == UINavigationControllerOperation::Pop)
            return New<UINavigationControllerPopModalTransitioning>();
        return nullptr;
    }
};

}

Handle<UITabBarController> BnxModalTabBarNavSupportVantorViewPresenter::CurrentTabBarController() const
{
    const auto& master = MasterNavigationController();
    // A master whose root is some other kind of screen gives an empty handle, as does having no
    // master.
    return master ? master->RootViewController().As<UITabBarController>() : nullptr;
}

Handle<UINavigationController> BnxModalTabBarNavSupportVantorViewPresenter::OpenTab() const
{
    const auto tabs = CurrentTabBarController();
    // A modal screen lies over the tabs, so while one shows the requests must go to its stack and
    // not to the tab under it.
    return tabs && !CurrentModalViewController() ? tabs->SelectedViewController().As<UINavigationController>()
                                                 : nullptr;
}

Handle<UINavigationController> BnxModalTabBarNavSupportVantorViewPresenter::CreateModalNavigationController()
{
    const auto navigation = BnxModalNavSupportVantorViewPresenter::CreateModalNavigationController();
    // Set before the controller is handed out, so that the push of the first modal screen already
    // uses these transitions.
    navigation->Delegate = New<ModalNavigationDelegate>();
    return navigation;
}

void BnxModalTabBarNavSupportVantorViewPresenter::ShowView(const Screen& view)
{
    // A modal screen goes to the base even with a tab open. For an ordinary screen over a modal
    // one, the base dismisses the modal stack and calls this again, and the screen can then land
    // in the tab.
    if (const auto tab = OpenTab(); tab && !IsModal(view))
        tab->PushViewController(view, true);
    else
        BnxModalNavSupportVantorViewPresenter::ShowView(view);
}

void BnxModalTabBarNavSupportVantorViewPresenter::Close(const Ptr<ViewModelBase>& toClose)
{
    if (OpenTab())
        Clear();
    else
        BnxModalNavSupportVantorViewPresenter::Close(toClose);
}

void BnxModalTabBarNavSupportVantorViewPresenter::ClearTop()
{
    // Without animation, unlike `ClearTop` in the base presenters.
    if (const auto tab = OpenTab())
        tab->PopViewController(false);
    else
        BnxModalNavSupportVantorViewPresenter::ClearTop();
}

void BnxModalTabBarNavSupportVantorViewPresenter::ClearStack()
{
    if (const auto tab = OpenTab())
        tab->PopToRootViewController(false);
    else
        BnxModalNavSupportVantorViewPresenter::ClearStack();
}

void BnxModalTabBarNavSupportVantorViewPresenter::Clear()
{
    const auto tab = OpenTab();
    if (!tab)
        return BnxModalNavSupportVantorViewPresenter::Clear();
    // The tab is popped before the selection is dropped, since `OpenTab` finds it only while it is
    // selected. The master and its tab bar stay, whereas the base would destroy the master.
    tab->PopToRootViewController(false);
    CurrentTabBarController()->SetSelectedIndex(-1);
}

Ptr<ViewModelBase> BnxModalTabBarNavSupportVantorViewPresenter::GetVisibleViewModel()
{
    const auto tab = OpenTab();
    return tab ? ViewModelOf(tab->VisibleViewController())
               : BnxModalNavSupportVantorViewPresenter::GetVisibleViewModel();
}

}
