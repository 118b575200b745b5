/*
 * Keeps the window that `FindWindow` returns, swaps its root screen and renumbers panel depths.
 * Listeners of `DepthAdjusted` get their turn after each renumbering.
 */
#include "ui/framework/viewkit/UIWindow.h"

#include "kits/widgets/Panel.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

namespace {

Handle<UIWindow> theWindow;

}

Handle<UIWindow> UIWindow::Create()
{
    return UILayer::Create<UIWindow>("UIWindow");
}

Handle<UIWindow> UIWindow::FindWindow()
{
    return theWindow;
}

void UIWindow::AdjustDepth(const Handle<SceneObject>& go)
{
    int depth = 0;
    // For three panels of which the second has no depth of its own, the first gets 0 and the third
    // 1.
    for (const auto& panel : go->GetComponentsInChildren<Ui::Panel>()) {
        if (panel->HasOwnDepth())
            panel->SetDepth(depth++);
    }
    DepthAdjusted().Raise();
}

Signal<>& UIWindow::DepthAdjusted()
{
    static Signal<> adjusted;
    return adjusted;
}

void UIWindow::SetRootViewController(const Handle<UIViewController>& rootViewController)
{
    // The old root's view may already be destroyed; otherwise it is parked, not destroyed.
    if (_rootViewController && _rootViewController->View())
        _rootViewController->View()->RemoveFromParentView();
    _rootViewController = rootViewController;
    AddChildView(rootViewController->View());
}

void UIWindow::OnCreate()
{
    // The first window wins; a later one takes its place only if created after that one has gone.
    if (!theWindow)
        theWindow = this;
}

}

DESCRIBE(ViewKit::UIWindow)
{
    Base<ViewKit::UIView>();
}
