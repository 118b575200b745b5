#pragma once

#include "runtime/Handle.h"

#include <functional>

class SceneObject;

namespace ViewKit {

class UIView;
class UIViewController;
class UIViewControllerAnimatedTransitioning;

/// One transition in progress, shared by the controller that began it and the tweens that carry it out.
class UIViewControllerContextTransitioning {
public:
    /// Loads the views of both controllers.
    UIViewControllerContextTransitioning(Handle<UIView> containerView, Handle<UIViewController> from,
                                         Handle<UIViewController> to, bool animated,
                                         Ptr<UIViewControllerAnimatedTransitioning> transitioningObject,
                                         std::function<void()> completionHandler);

    const Handle<UIView> ContainerView;
    /// Either may be empty, or go while the transition runs.
    const Handle<UIViewController> From;
    const Handle<UIViewController> To;
    const bool IsAnimated;
    const Ptr<UIViewControllerAnimatedTransitioning> TransitioningObject;

    /// Empty without the controller.
    Handle<UIView> FromView() const;
    Handle<UIView> ToView() const;

    /// The animator calls this exactly once.
    void CompleteTransition(bool didComplete) const;

private:
    std::function<void()> _completionHandler;
};

using TransitionContext = Ptr<UIViewControllerContextTransitioning>;

/// Moves the views of one transition, and completes its context when done: inside the call or frames later.
class UIViewControllerAnimatedTransitioning {
public:
    static constexpr float UIAnimationDurationSlow = 0.5f;
    static constexpr float UIAnimationDuration = 0.25f;
    static constexpr float UIAnimationDurationFast = 0.15f;

    virtual ~UIViewControllerAnimatedTransitioning() = default;

    virtual float TransitionDuration(const TransitionContext& context) const
    {
        return context->IsAnimated ? UIAnimationDuration : 0;
    }
    virtual void AnimateTransition(const TransitionContext& context) = 0;
    virtual void AnimationEnded(bool /*transitionCompleted*/) {}

    /// Raises everything under `go` above every active panel.
    static void BringToFront(const Handle<SceneObject>& go);
};

using TransitionAnimator = Ptr<UIViewControllerAnimatedTransitioning>;

/// Chooses the animators with which a controller presents and dismisses modal screens.
class UIViewControllerTransitioningDelegate {
public:
    virtual ~UIViewControllerTransitioningDelegate() = default;

    virtual TransitionAnimator
    GetAnimationControllerForPresentedController(const Handle<UIViewController>& presented,
                                                 const Handle<UIViewController>& presenting) = 0;
    virtual TransitionAnimator
    GetAnimationControllerForDismissedController(const Handle<UIViewController>& dismissed) = 0;
};

}
