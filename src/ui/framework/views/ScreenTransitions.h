#pragma once

#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/viewkit/UITabBarController.h"

// The game's own animators, which run on game time, and the delegates that choose them.

/// Slides the new screen up over the old one, which stays under the shield.
class BaseNavigationControllerPushTransitioning final : public ViewKit::UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const ViewKit::TransitionContext& context) override;
};

/// Slides the top screen down and destroys it.
class BaseNavigationControllerPopTransitioning final : public ViewKit::UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const ViewKit::TransitionContext& context) override;
};

/// Slides a modal screen up, without a shield.
class BaseViewControllerAnimatedPresentModalTransitioning final
    : public ViewKit::UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const ViewKit::TransitionContext& context) override;
};

/// Slides a modal screen down and destroys it.
class BaseViewControllerAnimatedDismissModalTransitioning final
    : public ViewKit::UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const ViewKit::TransitionContext& context) override;
};

/// Swaps two tabs at once, and completes after the lead-in.
class BaseTabBarControllerSelectedTransitioning final : public ViewKit::UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const ViewKit::TransitionContext& context) override;
};

/// Hides the selected tab inside the call.
class BaseTabBarControllerDeSelectedTransitioning final : public ViewKit::UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const ViewKit::TransitionContext& context) override;
};

class BaseNavigationControllerDelegate : public ViewKit::UINavigationControllerDelegate {
public:
    ViewKit::TransitionAnimator
    GetAnimationControllerForOperation(ViewKit::UINavigationControllerOperation operation) override;
};

class BaseViewControllerTransitioningDelegate : public ViewKit::UIViewControllerTransitioningDelegate {
public:
    ViewKit::TransitionAnimator
    GetAnimationControllerForPresentedController(const Handle<ViewKit::UIViewController>& presented,
                                                 const Handle<ViewKit::UIViewController>& presenting) override;
    ViewKit::TransitionAnimator
    GetAnimationControllerForDismissedController(const Handle<ViewKit::UIViewController>& dismissed) override;
};

class BaseTabBarViewControllerDelegate : public ViewKit::UITabBarControllerDelegate {
public:
    ViewKit::TransitionAnimator
    GetAnimationControllerForTransition(const Handle<ViewKit::UIViewController>& selected) override;
};
