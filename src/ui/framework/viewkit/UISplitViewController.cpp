/*
 * Swaps the pair of child controllers in a split view, running the appearance calls around each
 * change without animation. The old pair is taken down completely before the new one is added.
 */
#include "ui/framework/viewkit/UISplitViewController.h"

#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "ui/framework/viewkit/UILayer.h"

namespace ViewKit {

Handle<UISplitViewController> UISplitViewController::Create()
{
    return UILayer::Create<UISplitViewController>("UISplitViewController");
}

void UISplitViewController::SetViewControllers(const std::vector<Handle<UIViewController>>& viewControllers)
{
    // Checked before the old pair is touched. A list of one, for example, throws with "1 given" in
    // the message.
    if (!viewControllers.empty() && viewControllers.size() != 2)
        throw ArgumentError(Strings::Replace("UISplitViewController requires 0 or 2 view controllers, %0 given", "%0",
                                             std::to_string(viewControllers.size())));
    for (const auto& previous : _viewControllers) {
        // An entry that has become empty has nothing left to notify or remove.
        if (!previous)
            continue;
        previous->ViewWillDisappear(false);
        previous->View()->RemoveFromParentView();
        previous->ViewDidDisappear(false);
        previous->RemoveFromParentViewController();
    }
    _viewControllers = viewControllers;
    for (const auto& controller : _viewControllers) {
        AddChildViewController(controller);
        // Announced before the view joins the parent, with ViewDidAppear after it; the removal
        // above brackets its step in the same way.
        controller->ViewWillAppear(false);
        View()->AddChildView(controller->View());
        controller->ViewDidAppear(false);
    }
}

}

DESCRIBE(ViewKit::UISplitViewController)
{
    Base<ViewKit::UIViewController>();
}
