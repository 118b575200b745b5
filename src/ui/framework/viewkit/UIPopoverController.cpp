/*
 * Shows one content controller's view in a popover and keeps the popover view between
 * presentations. PresentFromTransform builds the popover view on its first run, moves it under the
 * given view and may scale it in; Dismiss asks the delegate, detaches and hides the view, then
 * reports. The condition and the signal live in a FunctionDelegate, created on demand in the same
 * Delegate field that a caller's own delegate uses. A content controller has to be set before the
 * first presentation.
 */
#include "ui/framework/viewkit/UIPopoverController.h"

#include "kits/tween/Tweens.h"
#include "kits/widgets/InputCamera.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/Transitions.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIViewController.h"
#include "ui/framework/viewkit/UIWindow.h"

namespace ViewKit {

Handle<UIPopoverView> UIPopoverView::Create()
{
    return UILayer::Create<UIPopoverView>("UIPopoverView");
}

Handle<UIPopoverView> UIPopoverView::InitWithContentView(const Handle<UIView>& view)
{
    _contentView = view;
    const auto container = UIView::Create("ContentView");
    AddChildView(container);
    container->AddChildView(view);
    return this;
}

void UIPopoverView::SetContentView(const Handle<UIView>& view)
{
    // Without this check, setting the present view again would take it out, switch it off and add
    // it back.
    if (view == _contentView)
        return;
    if (_contentView)
        _contentView->RemoveFromParentView();
    _contentView = view;
    AddChildView(view);
}

Handle<UIPopoverController> UIPopoverController::Create()
{
    return UILayer::Create<UIPopoverController>("UIPopoverController");
}

void UIPopoverController::OnCreate()
{
    UILayer::Place(GetTransform(), UILayer::FindCamera()->GetTransform());
    PopoverArrowDirection = UIPopoverArrowDirection::Any;
}

class UIPopoverController::FunctionDelegate final : public UIPopoverControllerDelegate {
public:
    UIPopoverControllerCondition Condition;
    Signal<Handle<UIPopoverController>> Dismissed;

    void DidDismiss(const Handle<UIPopoverController>& popoverController) override
    {
        Dismissed.Raise(popoverController);
    }
    bool ShouldDismiss(const Handle<UIPopoverController>& popoverController) override
    {
        // An empty std::function throws when called, so it is tested first.
        return !Condition || Condition(popoverController);
    }
};

UIPopoverController::FunctionDelegate& UIPopoverController::OwnFunctionDelegate()
{
    auto own = Delegate.As<FunctionDelegate>();
    // Reached for an empty Delegate as well as for one of another type.
    if (!own) {
        own = New<FunctionDelegate>();
        Delegate = own;
    }
    return *own;
}

const UIPopoverControllerCondition& UIPopoverController::ShouldDismiss()
{
    return OwnFunctionDelegate().Condition;
}

void UIPopoverController::SetShouldDismiss(UIPopoverControllerCondition condition)
{
    OwnFunctionDelegate().Condition = std::move(condition);
}

// The returned reference points into the delegate object, so it holds only while that object
// lives.
Signal<Handle<UIPopoverController>>& UIPopoverController::DidDismiss()
{
    return OwnFunctionDelegate().Dismissed;
}

void UIPopoverController::OnDestroy()
{
    // Presenting moves the popover view under another view and dismissing leaves it without a
    // parent, so it is destroyed explicitly here.
    if (_popoverView)
        Destroy(_popoverView->GetObject());
}

Handle<UIPopoverController>
UIPopoverController::InitWithContentViewController(const Handle<UIViewController>& viewController)
{
    SetContentViewController(viewController);
    return this;
}

void UIPopoverController::SetContentViewController(const Handle<UIViewController>& viewController)
{
    if (viewController == _contentViewController)
        return;
    // A visible popover swaps its content at once; otherwise the new view is hidden until it is
    // added to a parent, which switches its object on.
    if (IsPopoverVisible())
        _popoverView->SetContentView(viewController->View());
    else
        viewController->View()->SetHidden(true);
    _contentViewController = viewController;
    UILayer::Place(viewController->GetTransform(), GetTransform());
}

bool UIPopoverController::IsPopoverVisible() const
{
    return _popoverView && _popoverView->GetObject()->IsActiveSelf();
}

void UIPopoverController::PresentFromTransform(const Handle<UIView>& view, bool animated)
{
    if (IsPopoverVisible())
        return;
    if (!_popoverView)
        _popoverView = UIPopoverView::Create()->InitWithContentView(_contentViewController->View());
    const auto transform = _popoverView->GetTransform();
    UILayer::Place(transform, view->GetTransform());
    _popoverView->SetHidden(false);
    UIWindow::AdjustDepth(UILayer::FindCamera()->GetObject());

    if (animated) {
        constexpr float Duration = 0.1f;
        transform->SetLocalScale({0.05f, 0.05f, 1});
        InputBlockingSequence(Duration, {}, {})
            .Insert(TransitionLeadIn, Tweens::Scale(transform, 1, Duration))
            .SetUnscaled();
    }
}

void UIPopoverController::Dismiss()
{
    if (_isDismissing || !IsPopoverVisible())
        return;
    {
        // Stops a ShouldDismiss handler that calls Dismiss itself from recursing: the inner call
        // sees the flag and returns.
        _isDismissing = true;
        // Clears the flag on each way out of the block, the refusal below included.
        const ScopeExit done([this] { _isDismissing = false; });
        if (Delegate && !Delegate->ShouldDismiss(Handle<UIPopoverController>(this)))
            return;
        UILayer::Place(_popoverView->GetTransform(), nullptr);
        _popoverView->SetHidden(true);
    }
    // Runs after the block, so the flag is down and the popover hidden, and a handler may present
    // it again from here. Delegate is tested anew because ShouldDismiss may have replaced or
    // cleared it.
    if (Delegate)
        Delegate->DidDismiss(Handle<UIPopoverController>(this));
}

}

DESCRIBE(ViewKit::UIPopoverView)
{
    Base<ViewKit::UIView>();
}

DESCRIBE(ViewKit::UIPopoverBackgroundView)
{
    Base<ViewKit::UIView>();
}

DESCRIBE(ViewKit::UIPopoverController)
{
    Base<Component>();
}
