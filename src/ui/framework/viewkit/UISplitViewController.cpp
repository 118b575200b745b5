#include "ui/framework/viewkit/UISplitViewController.h"

#include "runtime/reflection/Describe.h"

void ViewKit::UISplitViewController::SetViewControllers(std::vector<Handle<UIViewController>> viewControllers)
{
    if (!viewControllers.empty() && viewControllers.size() != 2)
        throw ArgumentError("UISplitViewController requires 0 or 2 view controllers, {} given", viewControllers.size());

    for (const auto& previous : std::exchange(_viewControllers, viewControllers)) {
        if (!previous)
            continue;
        previous->ViewWillDisappear(false);
        previous->View()->RemoveFromParentView();
        previous->ViewDidDisappear(false);
        previous->RemoveFromParentViewController();
    }
    for (const auto& controller : viewControllers) {
        AddChildViewController(controller);
        controller->ViewWillAppear(false);
        View()->AddChildView(controller->View());
        controller->ViewDidAppear(false);
    }
}

DESCRIBE(ViewKit::UISplitViewController)
{
    Base<ViewKit::UIViewController>();
}
