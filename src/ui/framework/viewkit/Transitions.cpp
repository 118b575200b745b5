/*
 * Animates how view controllers come and go as modal screens, in navigation stacks and as tabs.
 * Modal and navigation transitions place their views first and then build a sequence with
 * InputBlockingSequence, whose end callback completes the transition. Those callbacks capture the
 * context, as they run after AnimateTransition has returned. Tab changes, and a push or pop with
 * nothing to leave, complete at once. The modal transitions share one shield view, so its place
 * among its siblings matters to each of them.
 */
#include "ui/framework/viewkit/Transitions.h"

#include "kits/tween/Tweens.h"
#include "kits/widgets/Panel.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIShieldView.h"
#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

namespace {

constexpr float ShieldDimming = 0.5f;

// Counts in heights of the UI, and a negative number lies above. With a height of 640, 1 gives a Y
// of -640 and -1 gives 640.
Vector3 ScreensBelow(float screens)
{
    return Vector3::Down * (UILayer::Size().Y * screens);
}

/// Where a screen of that style lies before it comes in; zero for the styles that do not slide.
Vector3 OffScreen(UIModalTransitionStyle style)
{
    switch (style) {
    case UIModalTransitionStyle::CoverFromBottom: return ScreensBelow(1);
    case UIModalTransitionStyle::CoverFromTop: return ScreensBelow(-1);
    case UIModalTransitionStyle::CoverFromLeft: return Vector3::Left * UILayer::Size().X;
    case UIModalTransitionStyle::CoverFromRight: return Vector3::Right * UILayer::Size().X;
    default: return Vector3::Zero;
    }
}

void SetHidden(const Handle<UIView>& view, bool hidden)
{
    if (view)
        view->SetHidden(hidden);
}

// The controller's object and its view are switched together. An empty controller is skipped, so a
// transition may lack one side.
void SetShown(const Handle<UIViewController>& controller, bool shown)
{
    if (!controller)
        return;
    controller->GetObject()->SetActive(shown);
    SetHidden(controller->View(), !shown);
}

void DestroyController(const Handle<UIViewController>& controller)
{
    if (controller)
        Destroy(controller->GetObject());
}

/// A start action: the shield turns clear as the transition starts.
void ClearShield()
{
    if (const auto panel = UIViewController::ShieldView()->Panel())
        panel->SetAlpha(0);
}

/// The shield dims what lies below it from the lead-in on.
void DimShield(const TweenSequence& sequence, float duration)
{
    // ClearShield has set the alpha to 0 at the start of the sequence, so the shield darkens from
    // 0 to 0.5.
    sequence.Insert(TransitionLeadIn, Tweens::Fade(UIViewController::ShieldView()->Panel(), ShieldDimming, duration));
}

// Has to agree with OffScreen: a style listed here but not there would start at zero and never
// move.
bool Slides(UIModalTransitionStyle style)
{
    return style == UIModalTransitionStyle::CoverFromBottom || style == UIModalTransitionStyle::CoverFromTop ||
           style == UIModalTransitionStyle::CoverFromLeft || style == UIModalTransitionStyle::CoverFromRight;
}

/// Leaves the shield alone when another modal screen has taken it over in the meantime.
void RemoveShieldOf(const Handle<UIView>& view)
{
    const auto shield = UIViewController::ShieldView();
    const auto own = view->GetTransform(), shields = shield->GetTransform();
    // The shield is the view's own if it lies inside it or directly before it among the same
    // siblings, at index 3 for a view at index 4. Presenting puts it in that second place.
    if (shields->IsInside(own) ||
        (shields->Parent() == own->Parent() && shields->SiblingIndex() + 1 == own->SiblingIndex()))
        shield->RemoveFromParentView();
}

/// With nothing to leave, the new view simply shows.
bool CompleteIfFirst(const TransitionContext& context)
{
    // True means that the transition is already complete, and the caller must return without
    // starting a sequence.
    if (context->From)
        return false;
    context->ContainerView->AddChildView(context->ToView());
    context->CompleteTransition(true);
    return true;
}

/// `reveal` shows the screen below once the top one has gone.
void SlideOutAndDestroy(const TransitionContext& context, float duration, bool reveal)
{
    const auto finish = [context, reveal] {
        DestroyController(context->From);
        // Undoes the hiding done by the plain push. The modal push leaves the screen below
        // visible, so its pop passes false.
        if (reveal)
            SetHidden(context->ToView(), false);
        context->CompleteTransition(true);
    };
    InputBlockingSequence(duration, {}, finish)
        .Insert(TransitionLeadIn, Tweens::LocalMove(context->FromView()->GetTransform(), ScreensBelow(2), duration))
        .SetUnscaled();
}

}

TweenSequence InputBlockingSequence(float duration, Tween::Callback atStart, Tween::Callback atEnd)
{
    // The interval gives the sequence its full length even if no tween is inserted. A tween put in
    // at the lead-in with the same duration ends exactly with it.
    const auto sequence = Tweens::Sequence().AppendInterval(TransitionLeadIn + duration);
    sequence.OnStart([atStart = std::move(atStart)] {
        UILayer::SetInputEnabled(false);
        if (atStart)
            atStart();
    });
    sequence.OnComplete([atEnd = std::move(atEnd)] {
        // Input comes back before the end callback runs, so whatever that callback does to input
        // is not undone here.
        UILayer::SetInputEnabled(true);
        if (atEnd)
            atEnd();
    });
    return sequence;
}

void UIViewControllerAnimatedPresentModalTransitioning::AnimateTransition(const TransitionContext& context)
{
    const float duration = TransitionDuration(context);
    const auto view = context->ToView();
    // The view goes in first because the shield is placed relative to it. RemoveShieldOf later
    // relies on the shield being directly below.
    context->ContainerView->AddChildView(view);
    context->ContainerView->InsertChildViewBelow(UIViewController::ShieldView(), view);

    const auto sequence = InputBlockingSequence(duration, ClearShield, [context] {
        // The presented controller becomes a child only once the animation is over. Either side
        // may be gone by then, hence the test.
        if (context->From && context->To)
            context->From->AddChildViewController(context->To);
        context->CompleteTransition(true);
    });
    DimShield(sequence, duration);
    sequence.SetUnscaled();

    const auto transform = view->GetTransform();
    const auto style = context->To->ModalTransitionStyle;
    // A style that neither pops nor slides gets no tween: the view is in place at once, and only
    // the shield fades.
    if (style == UIModalTransitionStyle::Pop) {
        transform->SetLocalScale({0.01f, 0.01f, 1});
        sequence.Insert(TransitionLeadIn, Tweens::Scale(transform, 1, duration));
    } else if (Slides(style)) {
        transform->SetLocalPosition(OffScreen(style));
        sequence.Insert(TransitionLeadIn, Tweens::LocalMove(transform, Vector3::Zero, duration));
    }
}

void UIViewControllerAnimatedDismissModalTransitioning::AnimateTransition(const TransitionContext& context)
{
    const float duration = TransitionDuration(context);
    const auto sequence = InputBlockingSequence(duration, {}, [context] {
        // If the view has gone before the end, there is nothing to clean up, but the transition is
        // still completed.
        if (const auto view = context->FromView()) {
            // Comes before the destruction because it reads the view's parent and sibling index.
            RemoveShieldOf(view);
            DestroyController(context->From);
            context->From->RemoveFromParentViewController();
        }
        context->CompleteTransition(true);
    });

    const auto transform = context->FromView()->GetTransform();
    const auto style = context->From->ModalTransitionStyle;
    if (style == UIModalTransitionStyle::Pop) {
        sequence.Insert(TransitionLeadIn, Tweens::Scale(transform, 0, duration));
    } else if (Slides(style)) {
        // A screen that came in from the top leaves through the bottom. The other sliding styles
        // go back to the side they came from.
        const Vector3 exit = style == UIModalTransitionStyle::CoverFromTop ? ScreensBelow(1) : OffScreen(style);
        sequence.Insert(TransitionLeadIn, Tweens::LocalMove(transform, exit, duration));
    }
}

void UINavigationControllerPushTransitioning::AnimateTransition(const TransitionContext& context)
{
    if (CompleteIfFirst(context))
        return;
    const float duration = TransitionDuration(context);
    const auto view = context->ToView();
    context->ContainerView->AddChildView(view);
    view->GetTransform()->SetLocalPosition(ScreensBelow(1));

    // The old screen stays visible until the sequence starts. The new one is put back below at
    // that moment, in case it was moved since the sequence was built.
    const auto start = [context] {
        SetHidden(context->FromView(), true);
        if (const auto shown = context->ToView())
            shown->GetTransform()->SetLocalPosition(ScreensBelow(1));
    };
    const auto finish = [context] {
        SetHidden(context->ToView(), false);
        context->CompleteTransition(true);
    };
    InputBlockingSequence(duration, start, finish)
        .Insert(TransitionLeadIn, Tweens::LocalMove(view->GetTransform(), Vector3::Zero, duration))
        .SetUnscaled();
}

void UINavigationControllerPopTransitioning::AnimateTransition(const TransitionContext& context)
{
    if (!CompleteIfFirst(context))
        SlideOutAndDestroy(context, TransitionDuration(context), true);
}

void UINavigationControllerPushModalTransitioning::AnimateTransition(const TransitionContext& context)
{
    const float duration = TransitionDuration(context);
    const auto view = context->ToView();
    context->ContainerView->AddChildView(view);
    // The first screen of a modal stack has nothing under it to dim: its navigation controller brings the shield.
    // Nor is it raised over every panel, as a later one is over the screen below it: adding it has put it over the
    // screens under its stack already, and raised it would cover an alert that is up over them.
    const auto below = context->FromView();
    if (below) {
        context->ContainerView->InsertChildViewAbove(UIViewController::ShieldView(), below);
        // Raised after the shield has been inserted, so the new screen lies over the shield and
        // the shield over the screen below.
        BringToFront(view->GetObject());
    }
    const auto transform = view->GetTransform();
    transform->SetLocalPosition(ScreensBelow(1));

    const auto start = [transform, shielded = bool(below)] {
        // The start position becomes two heights down, the same distance that SlideOutAndDestroy
        // moves a screen away.
        if (transform)
            transform->SetLocalPosition(ScreensBelow(2));
        if (shielded)
            ClearShield();
    };
    const auto finish = [context] {
        if (const auto shown = context->ToView())
            shown->GetObject()->SetActive(true);
        context->CompleteTransition(true);
    };
    const auto sequence = InputBlockingSequence(duration, start, finish);
    sequence.Insert(TransitionLeadIn, Tweens::LocalMove(transform, Vector3::Zero, duration)).SetUnscaled();
    // The shield was inserted only if there is a screen below, so only then is it faded.
    if (below)
        DimShield(sequence, duration);
}

void UINavigationControllerPopModalTransitioning::AnimateTransition(const TransitionContext& context)
{
    if (CompleteIfFirst(context))
        return;
    // The shield drops from above the lower screen to beneath it, so that screen is no longer
    // dimmed while the top one slides out.
    context->ContainerView->InsertChildViewBelow(UIViewController::ShieldView(), context->ToView());
    SlideOutAndDestroy(context, TransitionDuration(context), false);
}

void UITabBarControllerSelectedTransitioning::AnimateTransition(const TransitionContext& context)
{
    // The old tab goes off before the new one comes on. No sequence is involved, so input is not
    // blocked.
    SetShown(context->From, false);
    SetShown(context->To, true);
    context->CompleteTransition(true);
}

void UITabBarControllerDeSelectedTransitioning::AnimateTransition(const TransitionContext& context)
{
    // Only From is shown again; To is left as it is.
    SetShown(context->From, true);
    context->CompleteTransition(true);
}

}
