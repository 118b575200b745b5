#pragma once

#include "ui/framework/viewkit/UIView.h"
#include "ui/framework/viewkit/UIViewControllerTransitioning.h"

namespace ViewKit {

class UINavigationController;
class UIPopoverPresentationController;
class UIPresentationController;
class UIShieldView;
class UITabBarController;
struct UITabBarItem;

enum class UIModalTransitionStyle {
    None = -1,
    CoverFromBottom,
    CoverFromTop,
    CoverFromLeft,
    CoverFromRight,
    Custom,
    Pop
};
DESCRIBE_ENUM(UIModalTransitionStyle, None, CoverFromBottom, CoverFromTop, CoverFromLeft, CoverFromRight, Custom, Pop)

/// A screen. When it is created its template's child "View" (or else a new view that takes over all its children)
/// moves out under the UI camera: controllers nest in one tree and their views in another. Destroying the controller
/// destroys its view. Overrides of the hooks call their base first.
class UIViewController : public Component {
public:
    using Completion = std::function<void()>;

    static Handle<UIViewController> Create();
    /// The one shield that dims and blocks what lies under a modal screen.
    static Handle<UIShieldView> ShieldView();
    /// Whether a screen is on its way out: dismissed or popped, and still seen going.
    static bool IsAnyScreenLeaving();

    UIModalTransitionStyle ModalTransitionStyle = UIModalTransitionStyle::CoverFromBottom;
    /// Without one, modal screens come and go by `ModalTransitionStyle`.
    Ptr<UIViewControllerTransitioningDelegate> TransitioningDelegate;

    /// Loads the view when first asked. Empty once it has been destroyed.
    Handle<UIView> View();
    void SetView(const Handle<UIView>& view);
    virtual void LoadView();

    bool IsViewLoaded() const { return _isViewLoaded; }
    bool IsViewAppeared() const { return _isViewAppeared; }
    /// Stays true for as long as a modal screen lives.
    bool IsBeingPresented() const { return _isBeingPresented; }
    bool IsBeingDismissed() const { return _isBeingDismissed; }
    bool IsMovingToParentViewController() const { return _isBeingPresented && _awaitedPresenter; }
    bool IsMovingFromParentViewController() const { return _isBeingDismissed; }
    bool Editing() const { return _editing; }
    virtual void SetEditing(bool editing, bool /*animated*/ = false) { _editing = editing; }

    virtual void ViewWillAppear(bool /*animated*/) {}
    virtual void ViewDidAppear(bool /*animated*/) { _isViewAppeared = true; }
    virtual void ViewWillDisappear(bool /*animated*/) {}
    virtual void ViewDidDisappear(bool /*animated*/) { _isViewAppeared = false; }

    const std::vector<Handle<UIViewController>>& ChildViewControllers() const { return _childViewControllers; }
    const Handle<UIViewController>& ParentViewController() const { return _parentViewController; }
    /// Also moves this controller's object under the parent's.
    void SetParentViewController(const Handle<UIViewController>& parent);
    virtual void AddChildViewController(const Handle<UIViewController>& childController);
    virtual void RemoveFromParentViewController();

    /// The nearest of each kind on this object or above it.
    Handle<UINavigationController> NavigationController() const;
    Handle<UITabBarController> TabBarController() const;
    Handle<UIPresentationController> PresentationController() const;
    Handle<UIPopoverPresentationController> PopoverPresentationController() const;
    /// Pops this controller if it is the visible one of its navigation controller.
    void PopFromNavigationController();

    const Ptr<UITabBarItem>& TabBarItem();
    void SetTabBarItem(Ptr<UITabBarItem> item) { _tabBarItem = std::move(item); }

    /// Both links are made when the presentation completes.
    const Handle<UIViewController>& PresentingViewController() const { return _presentingViewController; }
    const Handle<UIViewController>& PresentedViewController() const { return _presentedViewController; }
    const TransitionContext& CurrentAnimationContext() const { return _currentAnimationContext; }

    /// Shows a modal screen over this one. Throws `StateError` when this one is itself presented.
    virtual void PresentViewController(const Handle<UIViewController>& childController, bool animated,
                                       Completion completionHandler = {});
    /// Closes this modal screen (once its presentation has completed), or else the one that it presents. Throws
    /// `StateError` when it is neither presented nor presenting.
    virtual void DismissViewController(bool animated, Completion completionHandler = {});

    /// Runs when the controller is destroyed, while its widgets still exist.
    virtual void Dispose() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;

    virtual void ViewWillLoad() {}
    virtual void ViewDidLoad() {}
    virtual void WillMoveToParentViewController(const Handle<UIViewController>& /*parent*/) {}
    virtual void DidMoveToParentViewController(const Handle<UIViewController>& /*parent*/) {}
    virtual TransitionAnimator AnimationControllerForPresentedController(const Handle<UIViewController>& presented);
    virtual TransitionAnimator AnimationControllerForDismissedController(const Handle<UIViewController>& dismissed);

    /// The view, loaded or not.
    const Handle<UIView>& OwnView() const { return _ownView; }

    /// Makes the context, which loads both views, and notes it as current until `completion` has been reached, or,
    /// with `clearsItself`, until `completion` calls `ClearAnimationContext`; `leaves` when `from` goes for good, for
    /// as long as that.
    TransitionContext BeginTransition(const Handle<UIView>& container, const Handle<UIViewController>& from,
                                      const Handle<UIViewController>& to, bool animated, TransitionAnimator animator,
                                      Completion completion, bool leaves = false, bool clearsItself = false);
    /// No transition is in progress any more, whichever was noted last.
    void ClearAnimationContext() { _currentAnimationContext = nullptr; }

private:
    Handle<UIView> TakeViewFromTemplate();
    void FinishPresenting(const Handle<UIViewController>& child, bool animated, const Completion& completionHandler);
    void Dismiss(Handle<UIViewController> dismissed, bool animated, Completion completionHandler);

    Handle<UIView> _ownView;
    Handle<UIView> _view;
    std::vector<Handle<UIViewController>> _childViewControllers;
    Handle<UIViewController> _parentViewController;
    Handle<UIViewController> _presentingViewController;
    Handle<UIViewController> _presentedViewController;
    /// Who presents this controller, while that is still under way.
    Handle<UIViewController> _awaitedPresenter;
    Completion _heldDismissal;
    TransitionContext _currentAnimationContext;
    Ptr<UITabBarItem> _tabBarItem;
    bool _isViewLoaded = false;
    bool _isViewAppeared = false;
    bool _isBeingPresented = false;
    bool _isBeingDismissed = false;
    bool _editing = false;
};

}
