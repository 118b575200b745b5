#pragma once

#include "runtime/Signal.h"
#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

class UITabBar;

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;

    /// None means the default animator. `selected` is empty when the selection is cleared, here and below.
    virtual TransitionAnimator GetAnimationControllerForTransition(const Handle<UIViewController>& /*selected*/)
    {
        return nullptr;
    }
    /// Asked after the switch: it decides only whether that is announced.
    virtual bool ShouldSelectViewController(const Handle<UIViewController>& /*selected*/) { return true; }
    virtual void ViewControllerSelected(const Handle<UIViewController>& /*selected*/) {}
};

using UITabBarSelection = std::function<bool(const Handle<UIViewController>& selected)>;
using UITabBarAnimatorChoice = std::function<TransitionAnimator(const Handle<UIViewController>& selected)>;

/// Shows one of its tabs, or none, in the view's child "ContentView". The other tabs are kept, switched off. When a
/// tab is a navigation controller, its visible screen gets the appearance calls.
class UITabBarController : public UIViewController {
public:
    static Handle<UITabBarController> Create();

    /// Set once the view has loaded.
    Handle<UIView> ContentView;
    /// Optional.
    Handle<UITabBar> TabBar;
    Ptr<UITabBarControllerDelegate> Delegate;

    /// The signal and the functions of a delegate that raises the one and asks the others. Reaching any of them puts
    /// that delegate in place of a delegate object set before, which is dropped. Without a function every switch is
    /// announced, by the default animators.
    Signal<const Handle<UIViewController>&>& ViewControllerSelected();
    const UITabBarSelection& ShouldSelectViewController();
    void SetShouldSelectViewController(UITabBarSelection shouldSelect);
    const UITabBarAnimatorChoice& GetAnimationControllerForTransition();
    void SetGetAnimationControllerForTransition(UITabBarAnimatorChoice choice);

    const std::vector<Handle<UIViewController>>& ViewControllers() const { return _viewControllers; }
    /// Selects none of them, but leaves `SelectedIndex` as it is.
    void SetViewControllers(std::vector<Handle<UIViewController>> viewControllers);

    const Handle<UIViewController>& SelectedViewController() const { return _selectedViewController; }
    /// Does nothing when it is selected already. Throws `ArgumentError` when it is not one of the tabs.
    void SetSelectedViewController(const Handle<UIViewController>& selected);

    /// -1 is no tab. Setting the present index does nothing.
    int SelectedIndex() const { return _selectedIndex; }
    void SetSelectedIndex(int selectedIndex);

    /// Switches even to the tab that is selected.
    void TransitionWithSourceController(Handle<UIViewController> selected, bool animated,
                                        Completion completionHandler = {});

protected:
    void ViewDidLoad() override;

private:
    class FunctionDelegate;
    FunctionDelegate& OwnFunctionDelegate();

    TransitionAnimator AnimatorFor(const Handle<UIViewController>& selected) const;
    void FinishSelecting(const Handle<UIViewController>& selected, int index);

    std::vector<Handle<UIViewController>> _viewControllers;
    Handle<UIViewController> _selectedViewController;
    int _selectedIndex = -1;
};

}
