/*
 * Animates screen changes and picks the animator for each kind. An animator arranges the views in
 * the context's container, moves or toggles them, and reports the end through CompleteTransition.
 * Push and pop turn input off for the slide and back on in its callback, while the modal pair
 * leaves input alone. The delegates at the end make a new animator for each request, so what a
 * transition needs travels in its context.
 */
#include "ui/framework/views/ScreenTransitions.h"

#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/tween/Tweens.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "ui/framework/viewkit/Transitions.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIShieldView.h"

using namespace ViewKit;

namespace {

// An offset in layer heights: with a layer 800 high, 1 gives 800 units down and 2 gives 1600.
Vector3 ScreensBelow(float screens)
{
    return Vector3::Down * (UILayer::Size().Y * screens);
}

// The move is inserted at the lead-in, so the finish callback comes after the lead-in and the
// duration together.
void Slide(const Handle<UIView>& view, Vector3 to, float duration, Tween::Callback finish)
{
    Tweens::Sequence()
        .Insert(TransitionLeadIn, Tweens::LocalMove(view->GetTransform(), to, duration))
        .OnComplete(std::move(finish));
}

// Queues the completion on the main thread instead of running it inside the tween's callback. The
// captured context stays available until then.
void CompleteNextTurn(const TransitionContext& context)
{
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
        [context] { context->CompleteTransition(true); });
}

}

void BaseNavigationControllerPushTransitioning::AnimateTransition(const TransitionContext& context)
{
    const auto view = context->ToView();
    // The shield goes right above the old screen, and the new view is added after it, which puts
    // the order at old screen, shield, new screen.
    if (context->From)
        context->ContainerView->InsertChildViewAbove(UIViewController::ShieldView(), context->FromView());
    context->ContainerView->AddChildView(view);
    // A first screen has nothing to slide over, so it is in place and complete at once, with input
    // never turned off.
    if (!context->From)
        return context->CompleteTransition(true);

    UILayer::SetInputEnabled(false);
    // Starts one screen down, after being added to the container, as the position is relative to
    // the parent.
    view->GetTransform()->SetLocalPosition(ScreensBelow(1));
    Slide(view, Vector3::Zero, TransitionDuration(context), [context] {
        UILayer::SetInputEnabled(true);
        // Checked again here, since the screen may have gone during the slide.
        if (context->To)
            context->To->GetObject()->SetActive(true);
        CompleteNextTurn(context);
    });
}

void BaseNavigationControllerPopTransitioning::AnimateTransition(const TransitionContext& context)
{
    // With no screen to remove, the one below is simply added and the transition completes inside
    // the call.
    if (!context->From) {
        context->ContainerView->AddChildView(context->ToView());
        return context->CompleteTransition(true);
    }
    // Moves the shield beneath the screen that is coming back, so that it no longer covers it.
    context->ContainerView->InsertChildViewBelow(UIViewController::ShieldView(), context->ToView());
    UILayer::SetInputEnabled(false);
    // Goes two screens down, twice the distance of a push: 1600 units for a layer 800 high.
    Slide(context->FromView(), ScreensBelow(2), TransitionDuration(context), [context] {
        UILayer::SetInputEnabled(true);
        // The popped screen is destroyed before the completion is even queued, so whatever runs on
        // completion must not count on it.
        if (context->From)
            Destroy(context->From->GetObject());
        CompleteNextTurn(context);
    });
}

void BaseViewControllerAnimatedPresentModalTransitioning::AnimateTransition(const TransitionContext& context)
{
    const auto view = context->ToView();
    context->ContainerView->AddChildView(view);
    // Whole, whatever a popping style or an earlier dismissal left it at.
    view->GetTransform()->SetLocalScale(Vector3::One);
    // Set before the slide begins, or the screen would start from wherever it was last left.
    view->GetTransform()->SetLocalPosition(ScreensBelow(1));
    Slide(view, Vector3::Zero, TransitionDuration(context), [context] {
        // A failure here is logged, and the transition stays where it is.
        try {
            // The modal screen becomes a child of its presenter only once it has arrived, and
            // before completion is reported. If either is gone, the link is skipped and the
            // transition still completes.
            if (context->From && context->To)
                context->From->AddChildViewController(context->To);
            context->CompleteTransition(true);
        } catch (const std::exception& error) {
            Log::Error("{}", FullText(error));
        }
    });
}

void BaseViewControllerAnimatedDismissModalTransitioning::AnimateTransition(const TransitionContext& context)
{
    Slide(context->FromView(), ScreensBelow(1), TransitionDuration(context), [context] {
        // As with presenting, an exception is logged and ends the callback; one thrown before the
        // completion call means that completion is not reported.
        try {
            if (context->From) {
                Destroy(context->From->GetObject());
                context->From->RemoveFromParentViewController();
            }
            context->CompleteTransition(true);
        } catch (const std::exception& error) {
            Log::Error("{}", FullText(error));
        }
    });
}

void BaseTabBarControllerSelectedTransitioning::AnimateTransition(const TransitionContext& context)
{
    // The old tab is switched off before the new one is switched on, so the two are not active
    // together.
    if (context->From)
        context->From->GetObject()->SetActive(false);
    if (!context->To)
        return;
    context->To->GetObject()->SetActive(true);
    UILayer::SetInputEnabled(false);
    InputBlockingSequence(0, {}, [context] { context->CompleteTransition(true); });
}

void BaseTabBarControllerDeSelectedTransitioning::AnimateTransition(const TransitionContext& context)
{
    if (context->From) {
        context->From->GetObject()->SetActive(false);
        // Hidden as well as inactive, so activating the object alone does not undo the hidden flag
        // set here.
        context->FromView()->SetHidden(true);
    }
    // Reached with or without a tab to hide, and no tween is involved.
    context->CompleteTransition(true);
}

TransitionAnimator
BaseNavigationControllerDelegate::GetAnimationControllerForOperation(UINavigationControllerOperation operation)
{
    if (operation == UINavigationControllerOperation::Push)
        return New<BaseNavigationControllerPushTransitioning>();
    if (operation == UINavigationControllerOperation::Pop)
        return New<BaseNavigationControllerPopTransitioning>();
    // Any operation other than push or pop gets no animator.
    return nullptr;
}

TransitionAnimator
BaseViewControllerTransitioningDelegate::GetAnimationControllerForPresentedController(const Handle<UIViewController>&,
                                                                                      const Handle<UIViewController>&)
{
    return New<BaseViewControllerAnimatedPresentModalTransitioning>();
}

TransitionAnimator
BaseViewControllerTransitioningDelegate::GetAnimationControllerForDismissedController(const Handle<UIViewController>&)
{
    return New<BaseViewControllerAnimatedDismissModalTransitioning>();
}

TransitionAnimator
BaseTabBarViewControllerDelegate::GetAnimationControllerForTransition(const Handle<UIViewController>& selected)
{
    // An empty handle means that no tab is being selected, so the current one is only hidden.
    if (selected)
        return New<BaseTabBarControllerSelectedTransitioning>();
    return New<BaseTabBarControllerDeSelectedTransitioning>();
}
