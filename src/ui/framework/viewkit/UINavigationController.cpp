/*
 * Runs a stack of screens inside `ContentView`. Pushes, pops and replacements of the stack come
 * down to `TransitionWithSourceController`, which takes the screen that leaves and the one that
 * comes, picks an animator and tells both screens before and after. A pop shortens the stack
 * before that call and a push lengthens it afterwards, so the source has to be read before the top
 * changes. Screens taken from below the top skip the transition and are destroyed at once.
 * Overlapping transitions share `_lastDestination`.
 */
#include "ui/framework/viewkit/UINavigationController.h"

#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/Transitions.h"
#include "ui/framework/viewkit/UILayer.h"

namespace ViewKit {

namespace {

// A screen can be destroyed or hidden while it is on the stack or in a transition, so its handle
// and its active state are checked before each notice in a transition.
bool IsInPlay(const Handle<UIViewController>& controller)
{
    return controller && controller->GetObject()->IsActiveInHierarchy();
}

}

Handle<UINavigationController> UINavigationController::Create()
{
    return UILayer::Create<UINavigationController>("UINavigationController");
}

Handle<UINavigationController> UINavigationController::InitWithNavigationBar()
{
    // Only empties the list; screens that were on it are not destroyed here.
    _viewControllers.clear();
    SetView(OwnView());
    ContentView = UIView::Create("ContentView");
    ContentView->ViewController = this;
    View()->AddChildView(ContentView);
    return this;
}

Handle<UINavigationController>
UINavigationController::InitWithRootViewController(const Handle<UIViewController>& viewController)
{
    InitWithNavigationBar();
    // Without a root the stack stays empty, rather than holding an empty entry that would count as
    // a screen.
    if (viewController)
        SetViewControllers({viewController});
    return this;
}

// A stack's transitions go between the screens of the stack, not from or to an alert that the controller presents
// over them: taken for the screen that leaves, the alert would be hidden under the new screen and never answered.
void UINavigationController::SetViewControllers(std::vector<Handle<UIViewController>> viewControllers, bool animated)
{
    // Read before the stack is replaced, or the new top would be taken for the screen that leaves.
    const auto source = TopViewController();
    _viewControllers = std::move(viewControllers);
    if (_viewControllers.size() > 1)
        Log::Info("viewControllers.Count > 1");
    // This runs as a push even when the new list is shorter than the old one.
    TransitionWithSourceController(source, TopViewController(), UINavigationControllerOperation::Push, animated);
}

Handle<UIViewController> UINavigationController::VisibleViewController() const
{
    return PresentedViewController() ? PresentedViewController() : TopViewController();
}

Handle<UIViewController> UINavigationController::TopViewController() const
{
    return _viewControllers.empty() ? nullptr : _viewControllers.back();
}

Handle<UIViewController> UINavigationController::RootViewController() const
{
    return _viewControllers.empty() ? nullptr : _viewControllers.front();
}

void UINavigationController::PushViewController(const Handle<UIViewController>& viewController, bool animated)
{
    // Loading may show further screens, which then lie below this one.
    viewController->LoadView();
    // The new screen joins the stack only after this call, so that `TopViewController()` still
    // names the screen it covers.
    TransitionWithSourceController(TopViewController(), viewController, UINavigationControllerOperation::Push,
                                   animated);
    _viewControllers.push_back(viewController);
}

void UINavigationController::PopViewController(bool animated)
{
    if (_viewControllers.size() > 1)
        PopTo(_viewControllers.size() - 1, animated);
}

void UINavigationController::PopToViewController(const Handle<UIViewController>& viewController, bool animated)
{
    // For a screen that is not on the stack, this is the size of the stack. With A, B, C, D, the
    // index of B is 1, that of D is 3 and that of a stranger is 4; the test below turns away the
    // last two, as 3 + 1 and 4 + 1 are not less than 4.
    const auto index =
        static_cast<std::size_t>(std::ranges::find(_viewControllers, viewController) - _viewControllers.begin());
    if (index + 1 >= _viewControllers.size())
        return;
    // Those between it and the top go without a transition, as nothing of them shows.
    for (const auto& between :
         std::vector(_viewControllers.begin() + static_cast<std::ptrdiff_t>(index) + 1, _viewControllers.end() - 1)) {
        if (between) {
            between->RemoveFromParentViewController();
            Destroy(between->GetObject());
        }
    }
    // Counts the target in: for B at index 1, C is gone already, two entries remain, and D is the
    // source of the transition.
    PopTo(index + 1, animated);
}

void UINavigationController::RemoveViewController(const Handle<UIViewController>& removed)
{
    const auto found = std::ranges::find(_viewControllers, removed);
    // The root may go when others lie over it: removing A from A, B leaves B as both root and top.
    if (found == _viewControllers.end() || _viewControllers.size() <= 1)
        return;
    if (found + 1 == _viewControllers.end())
        return PopViewController(true);
    // Held apart from the stack, whose entries move up as it leaves: the caller may have named it by its entry.
    const Handle<UIViewController> viewController = *found;
    _viewControllers.erase(found);
    viewController->RemoveFromParentViewController();
    Destroy(viewController->GetObject());
}

void UINavigationController::PopToRootViewController(bool animated)
{
    if (_viewControllers.size() <= 1)
        return;
    // With A, B, C, D this destroys B and C, and leaves D to the transition of `PopTo`. With two
    // screens the range is empty. The loop runs over a copy, so it does not depend on the stack
    // staying unchanged meanwhile.
    for (const auto& between : std::vector(_viewControllers.begin() + 1, _viewControllers.end() - 1)) {
        if (between) {
            between->RemoveFromParentViewController();
            Destroy(between->GetObject());
        }
    }
    PopTo(1, animated);
}

// `remaining` must be at least 1 and less than the size of the stack, which the callers check: at
// 0 there would be no destination, and the transition would not start.
void UINavigationController::PopTo(std::size_t remaining, bool animated)
{
    const auto source = TopViewController();
    _viewControllers.resize(remaining);
    TransitionWithSourceController(source, TopViewController(), UINavigationControllerOperation::Pop, animated);
}

void UINavigationController::TransitionWithSourceController(const Handle<UIViewController>& source,
                                                            const Handle<UIViewController>& destination,
                                                            UINavigationControllerOperation operation, bool animated,
                                                            Completion completionHandler)
{
    // An emptied stack has no top and ends here, without a transition or a call of the completion
    // handler.
    if (!destination)
        return;
    // Example: a push from A to B sets this to B, and a pop back that starts before it ends sets
    // it to A. When the push then ends, its source A equals this and stays a child; when the pop
    // ends, its source B does not and is removed.
    _lastDestination = destination;
    // Both handles are captured by value, as the references end with this call while the
    // transition may go on.
    const auto finish = Weak(this, [=, this] {
        if (IsInPlay(source))
            source->ViewDidDisappear(animated);
        if (IsInPlay(destination))
            destination->ViewDidAppear(animated);
        // A pop that began during this push has made the source the top again.
        if (source && source != _lastDestination)
            source->RemoveFromParentViewController();
        if (Delegate)
            Delegate->DidShowViewController(Handle<UINavigationController>(this), destination, animated);
        // The completion handler comes last, after the screens and the delegate have been told and
        // the context is cleared.
        ClearAnimationContext();
        if (completionHandler)
            completionHandler();
    });
    const auto context = BeginTransition(ContentView, source, destination, animated, AnimatorFor(operation), finish,
                                         operation == UINavigationControllerOperation::Pop, true);
    // A covered screen stops being a child when the push over it ends, so a pop back to it has to
    // add it again. One whose push is still under way is a child yet, and is not added twice.
    if (destination->ParentViewController() != this)
        AddChildViewController(destination);
    if (IsInPlay(source))
        source->ViewWillDisappear(animated);
    if (IsInPlay(destination))
        destination->ViewWillAppear(animated);
    // Started last, so that both screens hear what is about to happen before `finish` can tell
    // them it has, even if an animator ends within this call.
    context->TransitioningObject->AnimateTransition(context);
}

// Lets a plain function stand in as the delegate, so that `AnimatorFor` has one place to ask. An
// empty function gives none, which leads to the default animator.
class UINavigationController::FunctionDelegate final : public UINavigationControllerDelegate {
public:
    AnimatorForOperation Function;

    TransitionAnimator GetAnimationControllerForOperation(UINavigationControllerOperation operation) override
    {
        return Function ? Function(operation) : nullptr;
    }
};

UINavigationController::FunctionDelegate& UINavigationController::OwnFunctionDelegate()
{
    // An empty `Delegate` and one of another type both give none here, and both get a new object.
    // The returned reference is good while `Delegate` holds that object.
    auto own = Delegate.As<FunctionDelegate>();
    if (!own) {
        own = New<FunctionDelegate>();
        Delegate = own;
    }
    return *own;
}

UINavigationController::AnimatorForOperation UINavigationController::GetAnimationControllerForOperation()
{
    return OwnFunctionDelegate().Function;
}

void UINavigationController::SetAnimationControllerForOperation(AnimatorForOperation function)
{
    OwnFunctionDelegate().Function = std::move(function);
}

TransitionAnimator UINavigationController::AnimatorFor(UINavigationControllerOperation operation) const
{
    if (auto animator = Delegate ? Delegate->GetAnimationControllerForOperation(operation) : nullptr)
        return animator;
    // Any operation other than a pop, `None` included, gets the push animator.
    if (operation == UINavigationControllerOperation::Pop)
        return New<UINavigationControllerPopTransitioning>();
    return New<UINavigationControllerPushTransitioning>();
}

void UINavigationController::ViewWillDisappear(bool animated)
{
    UIViewController::ViewWillDisappear(animated);
    // Passed on to the presented screen if there is one, else to the top. Its own active flag is
    // asked, not that of its parents, so it hears of this even under an inactive parent.
    if (const auto visible = VisibleViewController(); visible && visible->GetObject()->IsActiveSelf())
        visible->ViewWillDisappear(animated);
}

void UINavigationController::ViewDidDisappear(bool animated)
{
    UIViewController::ViewDidDisappear(animated);
    if (const auto visible = VisibleViewController(); visible && visible->GetObject()->IsActiveSelf())
        visible->ViewDidDisappear(animated);
}

}

DESCRIBE(ViewKit::UINavigationController)
{
    Base<ViewKit::UIViewController>();
}
