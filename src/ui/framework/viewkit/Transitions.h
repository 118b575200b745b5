#pragma once

#include "kits/tween/Tween.h"
#include "ui/framework/viewkit/UIViewControllerTransitioning.h"

// The animators that the controllers use unless a delegate gives others. Those that tween shut input off from their
// first update to their end, and never complete inside the call, even when not animated.

namespace ViewKit {

/// Tweens begin this long into a transition.
inline constexpr float TransitionLeadIn = 0.01f;

/// The sequence of a transition: it shuts input off and runs `atStart`; at its end it lets input in and runs `atEnd`.
TweenSequence InputBlockingSequence(float duration, Tween::Callback atStart, Tween::Callback atEnd);

/// Brings a modal screen in by its `ModalTransitionStyle`, over the shield.
class UIViewControllerAnimatedPresentModalTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const TransitionContext& context) override;
};

/// Takes a modal screen out and destroys it. It runs on game time, the others on real time.
class UIViewControllerAnimatedDismissModalTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const TransitionContext& context) override;
};

/// Hides the old screen and slides the new one up; a first screen shows inside the call.
class UINavigationControllerPushTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const TransitionContext& context) override;
};

/// Slides the top screen down, destroys it and only then shows the one below.
class UINavigationControllerPopTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const TransitionContext& context) override;
};

/// Slides the new screen up over the old one, which stays under the shield.
class UINavigationControllerPushModalTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const TransitionContext& context) override;
};

/// Slides the top screen down and destroys it; the shield goes back under the one below.
class UINavigationControllerPopModalTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    void AnimateTransition(const TransitionContext& context) override;
};

/// Swaps two tabs inside the call.
class UITabBarControllerSelectedTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    float TransitionDuration(const TransitionContext&) const override { return 0; }
    void AnimateTransition(const TransitionContext& context) override;
};

/// Clears the selection inside the call.
class UITabBarControllerDeSelectedTransitioning final : public UIViewControllerAnimatedTransitioning {
public:
    float TransitionDuration(const TransitionContext&) const override { return 0; }
    void AnimateTransition(const TransitionContext& context) override;
};

}
