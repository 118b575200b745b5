#pragma once

#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

/// Shows two controllers at once. Their own templates place them.
class UISplitViewController : public UIViewController {
public:
    const std::vector<Handle<UIViewController>>& ViewControllers() const { return _viewControllers; }
    /// Throws `ArgumentError` unless there are two, or none.
    void SetViewControllers(std::vector<Handle<UIViewController>> viewControllers);

private:
    std::vector<Handle<UIViewController>> _viewControllers;
};

}
