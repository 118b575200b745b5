/*
 * Runs a screen from creation through lazy view loading, parenting and modal transitions to
 * destruction. Presenting and dismissing both go through `BeginTransition`, which builds a context
 * around a finishing handler; the animator then completes that context and so runs the handler,
 * perhaps before `AnimateTransition` returns. For that reason state is set before the animation
 * starts, and the links between presenter and presented change in the handler. A dismissal asked
 * for while its screen is still being presented is held and replayed once the links exist.
 */
#include "ui/framework/viewkit/UIViewController.h"

#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Widget.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/Transitions.h"
#include "ui/framework/viewkit/UIBarItem.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/viewkit/UIPresentationController.h"
#include "ui/framework/viewkit/UIShieldView.h"
#include "ui/framework/viewkit/UITabBarController.h"

namespace ViewKit {

Handle<UIViewController> UIViewController::Create()
{
    return UILayer::Create<UIViewController>("UIViewController");
}

Handle<UIShieldView> UIViewController::ShieldView()
{
    // Shared by all controllers and made again if the last one has been destroyed.
    static Handle<UIShieldView> shield;
    if (!shield)
        shield = UIShieldView::Create();
    return shield;
}

void UIViewController::OnCreate()
{
    // The view leaves this object's tree here, so from now on it has to be placed and destroyed
    // separately.
    _ownView = TakeViewFromTemplate();
    const auto camera = UILayer::FindCamera(GetObject()->Layer());
    UILayer::Place(_ownView->GetTransform(), camera ? camera->GetTransform() : nullptr);
    if (GetObject()->Layer() == Layers::UI)
        UILayer::GiveOwnPanel(_ownView->GetObject());
}

Handle<UIView> UIViewController::TakeViewFromTemplate()
{
    // With a child "View", only that child moves out; its siblings stay under the controller.
    if (const auto child = GetTransform()->Find("View"))
        return child->GetOrAddComponent<UIView>();

    // Only a report: the children are moved all the same. An invisible widget without a layout
    // passes.
    if (const auto widget = GetComponent<Ui::Widget>(); GetComponent<Ui::Layout>() || (widget && widget->IsVisible()))
        Faults::Report(fmt::format(
            "The root of {} stays behind when its children move: give its look and layout to a child", Name()));
    const auto view = UIView::Create();
    view->GetObject()->SetLayer(GetObject()->Layer());
    for (const auto& child : GetTransform()->Children())
        child->SetParent(view->GetTransform(), false);
    return view;
}

void UIViewController::OnDestroy()
{
    // Both name the same view unless `SetView` was given another, and `_view` is empty if nothing
    // was loaded. Neither lies under this object, so destroying the object alone would leave them
    // behind.
    for (const auto& view : {_ownView, _view}) {
        if (view)
            Destroy(view->GetObject());
    }
    Destroy(GetObject());
    Dispose();
}

Handle<UIView> UIViewController::View()
{
    // After the view has been destroyed this still calls `LoadView`, which returns at once because
    // `_isViewLoaded` stays true; the result is then empty, not a fresh view.
    if (!_view)
        LoadView();
    return _view;
}

void UIViewController::SetView(const Handle<UIView>& view)
{
    // `view` must not be empty. Setting one before the first load also marks the view as loaded,
    // so `ViewWillLoad` and `ViewDidLoad` do not run for it.
    _view = view;
    view->ViewController = this;
    view->SetName(fmt::format("View ({})", Name()));
    _isViewLoaded = true;
}

void UIViewController::LoadView()
{
    if (_isViewLoaded)
        return;
    // This hook must not call `View()`: the loaded flag is still false, so loading would start
    // again without end. `ViewDidLoad` may, since the view is set by then.
    ViewWillLoad();
    SetView(_ownView);
    ViewDidLoad();
}

void UIViewController::SetParentViewController(const Handle<UIViewController>& parent)
{
    _parentViewController = parent;
    // An empty parent clears the link but leaves the object where it is in the tree.
    if (parent && GetTransform()->Parent() != parent->GetTransform())
        UILayer::Place(GetTransform(), parent->GetTransform());
}

void UIViewController::AddChildViewController(const Handle<UIViewController>& childController)
{
    childController->WillMoveToParentViewController(this);
    // Children destroyed without being removed leave empty handles, which are dropped here.
    std::erase_if(_childViewControllers, [](const auto& child) { return !child; });
    _childViewControllers.push_back(childController);
    childController->SetParentViewController(this);
    childController->DidMoveToParentViewController(this);
}

void UIViewController::RemoveFromParentViewController()
{
    WillMoveToParentViewController(nullptr);
    if (_parentViewController) {
        auto& siblings = _parentViewController->_childViewControllers;
        // The controller may be missing from the list, as `SetParentViewController` sets the link
        // without adding to it.
        if (const auto found = std::ranges::find(siblings, Handle(this)); found != siblings.end())
            siblings.erase(found);
    }
    _parentViewController = nullptr;
    DidMoveToParentViewController(nullptr);
}

Handle<UINavigationController> UIViewController::NavigationController() const
{
    // This and the next three search the object tree, not `_parentViewController`, so they depend
    // on where the controller's object has been placed.
    return GetComponentInParent<UINavigationController>();
}

Handle<UITabBarController> UIViewController::TabBarController() const
{
    return GetComponentInParent<UITabBarController>();
}

Handle<UIPresentationController> UIViewController::PresentationController() const
{
    return GetComponentInParent<UIPresentationController>();
}

Handle<UIPopoverPresentationController> UIViewController::PopoverPresentationController() const
{
    return GetComponentInParent<UIPopoverPresentationController>();
}

void UIViewController::PopFromNavigationController()
{
    // A screen covered by another does nothing here, rather than pop the one above it.
    if (const auto navigation = NavigationController(); navigation && navigation->VisibleViewController() == this)
        navigation->PopViewController(true);
}

const Ptr<UITabBarItem>& UIViewController::TabBarItem()
{
    if (!_tabBarItem)
        _tabBarItem = New<UITabBarItem>();
    return _tabBarItem;
}

namespace {

/// One for each screen that is leaving; a transition that never ends lets go of its mark as it is dropped.
int leavingScreens = 0;

// Counts by lifetime; copying is forbidden because each copy would lower the count without having
// raised it.
struct LeavingMark {
    LeavingMark() { ++leavingScreens; }
    ~LeavingMark() { --leavingScreens; }
    LeavingMark(const LeavingMark&) = delete;
    LeavingMark& operator=(const LeavingMark&) = delete;
};

}

bool UIViewController::IsAnyScreenLeaving()
{
    return leavingScreens > 0;
}

TransitionContext UIViewController::BeginTransition(const Handle<UIView>& container,
                                                    const Handle<UIViewController>& from,
                                                    const Handle<UIViewController>& to, bool animated,
                                                    TransitionAnimator animator, Completion completion, bool leaves,
                                                    bool clearsItself)
{
    // `std::function` needs a copyable callable and a mark cannot be copied, so all copies of the
    // handler share one holder. The reset then ends the mark at once, even while someone still
    // keeps the context.
    const auto mark =
        std::make_shared<std::unique_ptr<LeavingMark>>(leaves ? std::make_unique<LeavingMark>() : nullptr);
    // The context is cleared before `completion` runs, because that may begin another transition
    // on this controller: a held dismissal does so, and clearing afterwards would wipe its new
    // context. `completion` is called unchecked and must not be empty.
    const auto finish = Weak(this, [this, completion = std::move(completion), mark, clearsItself] {
        mark->reset();
        if (!clearsItself)
            ClearAnimationContext();
        completion();
    });
    const auto context =
        New<UIViewControllerContextTransitioning>(container, from, to, animated, std::move(animator), finish);
    _currentAnimationContext = context;
    return context;
}

void UIViewController::PresentViewController(const Handle<UIViewController>& childController, bool animated,
                                             Completion completionHandler)
{
    // Refused before any state has changed.
    if (_presentingViewController)
        throw StateError("UIViewController {} cannot present more than one controller at once", Name());

    const auto context = BeginTransition(
        View(), this, childController, animated, AnimationControllerForPresentedController(childController),
        Weak(this, [=, this] { FinishPresenting(childController, animated, completionHandler); }));
    // These must be set before the animation: an animator that completes inside the call would
    // otherwise have `_awaitedPresenter` set again after `FinishPresenting` cleared it, and later
    // dismissals would be held with nothing to release them. It also lets `ViewWillAppear` ask for
    // a dismissal.
    childController->_isBeingPresented = true;
    childController->_awaitedPresenter = this;
    childController->ViewWillAppear(animated);
    context->TransitioningObject->AnimateTransition(context);
}

void UIViewController::FinishPresenting(const Handle<UIViewController>& child, bool animated,
                                        const Completion& completionHandler)
{
    // If the child was destroyed on the way, no links are made and the completion handler is not
    // called.
    if (!child)
        return;
    child->_isBeingDismissed = false;
    // Cleared, and the links made, before the held dismissal runs; otherwise that would only be
    // held again.
    child->_awaitedPresenter = nullptr;
    child->_presentingViewController = this;
    _presentedViewController = child;
    child->ViewDidAppear(animated);
    if (completionHandler)
        completionHandler();
    // The child is tested again because the hook or handler above may have destroyed it. The
    // exchange empties the field first, so the request runs once.
    if (const auto dismiss = child ? std::exchange(child->_heldDismissal, nullptr) : nullptr)
        dismiss();
}

// If A presents B, both B's call and A's call end in `A->Dismiss(B)`. Once B has been dismissed, a
// further call on B does nothing: its links are empty, but `_isBeingPresented` stays true and
// keeps it from throwing.
void UIViewController::DismissViewController(bool animated, Completion completionHandler)
{
    if (_awaitedPresenter) {
        // Seen going from now on: the back key waits for it rather than reach the screen below.
        const auto leaving = std::make_shared<LeavingMark>();
        // A later request replaces this one. Naming `leaving` in the body is what makes `[=]`
        // capture it; unused, the mark would end with this block. On replay the count goes from 1
        // to 2 as the real transition takes its own mark, then back to 1, so there is no gap
        // between them.
        _heldDismissal = Weak(this, [=, this] {
            DismissViewController(animated, completionHandler);
            static_cast<void>(leaving);
        });
    } else if (_presentingViewController)
        _presentingViewController->Dismiss(this, animated, std::move(completionHandler));
    else if (!_isBeingPresented && _presentedViewController)
        Dismiss(_presentedViewController, animated, std::move(completionHandler));
    else if (!_isBeingPresented)
        throw StateError("Attempting to dismiss modal view controller when none is presented");
}

void UIViewController::Dismiss(Handle<UIViewController> dismissed, bool animated, Completion completionHandler)
{
    // A repeated request is dropped together with its completion handler.
    if (dismissed->_isBeingDismissed)
        return;
    // Unlike in `FinishPresenting`, the completion handler runs even if the screen was destroyed
    // meanwhile.
    const auto finish = Weak(this, [=, this] {
        if (dismissed) {
            dismissed->_isBeingDismissed = false;
            dismissed->_presentingViewController = nullptr;
            dismissed->ViewDidDisappear(animated);
        }
        // `ViewDidDisappear` may already have presented another screen, whose link must survive.
        if (_presentedViewController == dismissed)
            _presentedViewController = nullptr;
        if (completionHandler)
            completionHandler();
    });
    const auto context = BeginTransition(View(), dismissed, this, animated,
                                         AnimationControllerForDismissedController(dismissed), finish, true);
    // Set before animating, since `finish` may run inside the call; set afterwards, it would stay
    // true and block the next dismissal.
    dismissed->_isBeingDismissed = true;
    dismissed->ViewWillDisappear(animated);
    context->TransitioningObject->AnimateTransition(context);
}

TransitionAnimator
UIViewController::AnimationControllerForPresentedController(const Handle<UIViewController>& presented)
{
    // The presenter's delegate is asked, not the presented screen's. It must return an animator,
    // which is used unchecked.
    if (TransitioningDelegate)
        return TransitioningDelegate->GetAnimationControllerForPresentedController(presented, this);
    return New<UIViewControllerAnimatedPresentModalTransitioning>();
}

TransitionAnimator
UIViewController::AnimationControllerForDismissedController(const Handle<UIViewController>& dismissed)
{
    // `Dismiss` runs on the presenter, so the delegate that chose the way in also chooses the way
    // out.
    if (TransitioningDelegate)
        return TransitioningDelegate->GetAnimationControllerForDismissedController(dismissed);
    return New<UIViewControllerAnimatedDismissModalTransitioning>();
}

}

DESCRIBE(ViewKit::UIViewController)
{
    Base<Component>();
    FIELDS(ModalTransitionStyle);
}
