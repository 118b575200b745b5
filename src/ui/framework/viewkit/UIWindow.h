#pragma once

#include "runtime/Signal.h"
#include "ui/framework/viewkit/UIView.h"

namespace ViewKit {

/// The top of the tree of views. There is one, under the UI camera.
class UIWindow : public UIView {
public:
    static Handle<UIWindow> Create();
    static Handle<UIWindow> FindWindow();

    /// Gives the active panels of `go` and all under it the depths 0, 1, 2... in tree order; an inactive one keeps
    /// its depth. Those that are drawn in turn with their surroundings stay so.
    static void AdjustDepth(const Handle<SceneObject>& go);
    /// Raised after every `AdjustDepth`, for the views that keep a depth of their own against the tree order (a bar
    /// that stays over the open screen puts itself back there).
    static Signal<>& DepthAdjusted();

    const Handle<UIViewController>& RootViewController() const { return _rootViewController; }
    void SetRootViewController(const Handle<UIViewController>& rootViewController);

protected:
    void OnCreate() override;

private:
    Handle<UIViewController> _rootViewController;
};

}
