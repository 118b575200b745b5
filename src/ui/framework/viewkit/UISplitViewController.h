#pragma once

#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

/// Shows two child controllers side by side in its view, or none. Their own templates place the two views: this
/// controller sets no frames.
class UISplitViewController : public UIViewController {
public:
    static Handle<UISplitViewController> Create();

    const std::vector<Handle<UIViewController>>& ViewControllers() const { return _viewControllers; }
    /// Takes the pair down, each told it disappears and leaving this controller, then shows the new one, each told
    /// it appears. Throws ArgumentError, changing nothing, for any number but 0 or 2.
    void SetViewControllers(const std::vector<Handle<UIViewController>>& viewControllers);

private:
    std::vector<Handle<UIViewController>> _viewControllers;
};

}
