/*
 * Carries the two controllers, their container and the finishing handler through one transition.
 * The constructor loads the views, the animator moves them, and `CompleteTransition` hands control
 * back to the controller that began it.
 */
#include "ui/framework/viewkit/UIViewControllerTransitioning.h"

#include "kits/widgets/Hierarchy.h"
#include "kits/widgets/Panel.h"
#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

UIViewControllerContextTransitioning::UIViewControllerContextTransitioning(Handle<UIView> containerView,
                                                                           Handle<UIViewController> from,
                                                                           Handle<UIViewController> to, bool animated,
                                                                           TransitionAnimator transitioningObject,
                                                                           std::function<void()> completionHandler)
    : ContainerView(std::move(containerView)), From(std::move(from)), To(std::move(to)), IsAnimated(animated),
      TransitioningObject(std::move(transitioningObject)), _completionHandler(std::move(completionHandler))
{
    // Called only for their effect: `View()` loads on first use, so both views exist before the
    // animation starts.
    FromView();
    ToView();
}

Handle<UIView> UIViewControllerContextTransitioning::FromView() const
{
    // Asked anew each time, as the controller may be destroyed during the transition.
    return From ? From->View() : nullptr;
}

Handle<UIView> UIViewControllerContextTransitioning::ToView() const
{
    return To ? To->View() : nullptr;
}

void UIViewControllerContextTransitioning::CompleteTransition(bool didComplete) const
{
    // The animator finishes first, because the handler may start another transition.
    TransitioningObject->AnimationEnded(didComplete);
    if (_completionHandler)
        _completionHandler();
}

void UIViewControllerAnimatedTransitioning::BringToFront(const Handle<SceneObject>& go)
{
    // With active panels at 0, 3 and 7 the shift is 8. Panels under `go` count too if active.
    int highest = 0;
    for (const auto& panel : Ui::Panel::Active())
        highest = std::max(highest, panel->Depth());
    Ui::ShiftDepths(go, highest + 1);
}

}
