#pragma once

#include "ui/framework/viewkit/UIViewController.h"

#include <functional>

namespace ViewKit {

enum class UINavigationControllerOperation { None, Push, Pop };

class UINavigationController;

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;

    /// None means the default animator.
    virtual TransitionAnimator GetAnimationControllerForOperation(UINavigationControllerOperation) { return nullptr; }
    /// Never called: the controller tells only when a screen has shown.
    virtual void WillShowViewController(const Handle<UINavigationController>& /*navigationController*/,
                                        const Handle<UIViewController>& /*willShowViewController*/, bool /*animated*/)
    {
    }
    /// After each push or pop, once its transition has ended.
    virtual void DidShowViewController(const Handle<UINavigationController>& /*navigationController*/,
                                       const Handle<UIViewController>& /*didShowViewController*/, bool /*animated*/)
    {
    }
};

/// A stack of screens, of which the top one shows. A popped screen is destroyed when its transition ends. Pushing or
/// popping during a transition starts another beside it.
class UINavigationController : public UIViewController {
public:
    /// Call one of the two `Init` functions on the result.
    static Handle<UINavigationController> Create();

    /// Chooses the animator of each push and pop in place of a delegate object.
    using AnimatorForOperation = std::function<TransitionAnimator(UINavigationControllerOperation)>;

    Handle<UIView> ContentView;
    Ptr<UINavigationControllerDelegate> Delegate;

    /// The function that chooses the animators. Reading or setting it puts a delegate that asks the function in place
    /// of a delegate object set before, which is dropped; none chooses the default animators.
    AnimatorForOperation GetAnimationControllerForOperation();
    void SetAnimationControllerForOperation(AnimatorForOperation function);

    /// Starts with an empty stack.
    Handle<UINavigationController> InitWithNavigationBar();
    Handle<UINavigationController> InitWithRootViewController(const Handle<UIViewController>& viewController);

    /// The root comes first. Entries may have been destroyed.
    const std::vector<Handle<UIViewController>>& ViewControllers() const { return _viewControllers; }
    /// Those that were on the stack are not destroyed.
    void SetViewControllers(std::vector<Handle<UIViewController>> viewControllers, bool animated = true);

    /// The screen that this controller presents, or else the top one.
    Handle<UIViewController> VisibleViewController() const;
    Handle<UIViewController> TopViewController() const;
    Handle<UIViewController> RootViewController() const;

    void PushViewController(const Handle<UIViewController>& viewController, bool animated);
    /// The root is never popped.
    void PopViewController(bool animated);
    /// The screens in between are destroyed. Does nothing for one that is not below the top.
    void PopToViewController(const Handle<UIViewController>& viewController, bool animated);
    /// Takes one screen off the stack and destroys it: the top one is popped as usual, one below it goes at once and
    /// without a transition, since nothing of it shows, and those over it stay as they are. Does nothing for a screen
    /// that is not on the stack, or for the root when it is alone.
    void RemoveViewController(const Handle<UIViewController>& viewController);
    void PopToRootViewController(bool animated);

    void TransitionWithSourceController(const Handle<UIViewController>& source,
                                        const Handle<UIViewController>& destination,
                                        UINavigationControllerOperation operation, bool animated,
                                        Completion completionHandler = {});

    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

private:
    void PopTo(std::size_t remaining, bool animated);
    TransitionAnimator AnimatorFor(UINavigationControllerOperation operation) const;
    class FunctionDelegate;
    FunctionDelegate& OwnFunctionDelegate();

    std::vector<Handle<UIViewController>> _viewControllers;
    /// Where the latest transition goes: a transition that ends after a later one began towards its source leaves
    /// that source in place.
    Handle<UIViewController> _lastDestination;
};

}
