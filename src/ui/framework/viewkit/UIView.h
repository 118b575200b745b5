#pragma once

#include "engine/scene/SceneObject.h"

class Camera;

namespace ViewKit {

class UIViewController;
class UIWindow;

/// A node of the tree of views under the window. Later siblings and deeper views draw above earlier ones.
class UIView : public Component {
public:
    static Handle<UIView> Create(std::string name = "UIView");

    /// The controller whose view, or container, this is.
    Handle<UIViewController> ViewController;

    /// The camera that draws the view's layer; may be empty.
    Handle<Camera> GetCamera() const;
    Handle<UIWindow> Window() const;

    /// The value last set, whoever has switched the object since.
    bool Hidden() const { return _hidden; }
    void SetHidden(bool hidden);

    /// These activate the view, put it at this one's origin and renumber the panels under the window.
    void AddChildView(const Handle<UIView>& view);
    void InsertChildView(const Handle<UIView>& view, int index);
    void InsertChildViewAbove(const Handle<UIView>& view, const Handle<UIView>& siblingChildView);
    void InsertChildViewBelow(const Handle<UIView>& view, const Handle<UIView>& siblingChildView);

    /// Parks the view, inactive, under its camera.
    void RemoveFromParentView();

    /// Runs when the view is destroyed, even one that was never active.
    virtual void Dispose() {}

protected:
    void OnDestroy() override { Dispose(); }
    bool AlwaysNeedsDestroyStep() const override { return true; }

private:
    bool _hidden = false;
};

}
