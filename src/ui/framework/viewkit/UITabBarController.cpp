/*
 * Switches between child view controllers by running a transition inside ContentView and keeps an
 * optional tab bar in step. Each selection goes through TransitionWithSourceController, which
 * prepares both screens and starts the animator; FinishSelecting, run from the transition's
 * completion, then records the new selection, removes the old view and notifies the delegate.
 * Until that completion, SelectedViewController still gives the outgoing tab. The functions and
 * the signal set by callers live in a FunctionDelegate placed in the Delegate field on demand.
 */
#include "ui/framework/viewkit/UITabBarController.h"

#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/Transitions.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/viewkit/UITabBar.h"

namespace ViewKit {

namespace {

// Gives the controller that should receive appearance calls. The result is empty for an empty tab,
// so callers test it before use.
Handle<UIViewController> ScreenOf(const Handle<UIViewController>& tab)
{
    const auto navigation = tab.As<UINavigationController>();
    return navigation ? navigation->VisibleViewController() : tab;
}

void SetShown(const Handle<UIViewController>& screen, bool shown)
{
    screen->GetObject()->SetActive(shown);
    screen->View()->SetHidden(!shown);
}

}

class UITabBarController::FunctionDelegate final : public UITabBarControllerDelegate {
public:
    Signal<const Handle<UIViewController>&> Selected;
    UITabBarSelection ShouldSelect;
    UITabBarAnimatorChoice AnimatorChoice;

    TransitionAnimator GetAnimationControllerForTransition(const Handle<UIViewController>& selected) override
    {
        // Without a choice function the answer is null, which AnimatorFor takes as a request for a
        // default animator.
        return AnimatorChoice ? AnimatorChoice(selected) : nullptr;
    }
    bool ShouldSelectViewController(const Handle<UIViewController>& selected) override
    {
        return !ShouldSelect || ShouldSelect(selected);
    }
    void ViewControllerSelected(const Handle<UIViewController>& selected) override { Selected.Raise(selected); }
};

Handle<UITabBarController> UITabBarController::Create()
{
    return UILayer::Create<UITabBarController>("UITabBarController");
}

void UITabBarController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    // A template may bring its own "ContentView"; one is created only when none is found.
    const auto content = View()->GetTransform()->Find("ContentView");
    ContentView = content ? content->GetOrAddComponent<UIView>() : UIView::Create("ContentView");
    ContentView->ViewController = this;
    View()->AddChildView(ContentView);
}

UITabBarController::FunctionDelegate& UITabBarController::OwnFunctionDelegate()
{
    auto own = Delegate.As<FunctionDelegate>();
    if (!own) {
        own = New<FunctionDelegate>();
        Delegate = own;
    }
    return *own;
}

Signal<const Handle<UIViewController>&>& UITabBarController::ViewControllerSelected()
{
    return OwnFunctionDelegate().Selected;
}

const UITabBarSelection& UITabBarController::ShouldSelectViewController()
{
    return OwnFunctionDelegate().ShouldSelect;
}

void UITabBarController::SetShouldSelectViewController(UITabBarSelection shouldSelect)
{
    OwnFunctionDelegate().ShouldSelect = std::move(shouldSelect);
}

const UITabBarAnimatorChoice& UITabBarController::GetAnimationControllerForTransition()
{
    return OwnFunctionDelegate().AnimatorChoice;
}

void UITabBarController::SetGetAnimationControllerForTransition(UITabBarAnimatorChoice choice)
{
    OwnFunctionDelegate().AnimatorChoice = std::move(choice);
}

void UITabBarController::SetViewControllers(std::vector<Handle<UIViewController>> viewControllers)
{
    _selectedViewController = nullptr;
    // Old tabs leave before new ones are added, so a tab present in both lists ends up as a child
    // again.
    for (const auto& previous : std::exchange(_viewControllers, std::move(viewControllers))) {
        if (previous)
            previous->RemoveFromParentViewController();
    }
    std::vector<Ptr<UITabBarItem>> items;
    for (const auto& tab : _viewControllers) {
        AddChildViewController(tab);
        // Items are gathered in tab order, so an item's position in the bar matches its
        // controller's index.
        items.push_back(tab->TabBarItem());
    }
    if (TabBar)
        TabBar->SetItems(std::move(items));
}

void UITabBarController::SetSelectedViewController(const Handle<UIViewController>& selected)
{
    if (selected != _selectedViewController)
        TransitionWithSourceController(selected, true);
}

void UITabBarController::SetSelectedIndex(int selectedIndex)
{
    if (selectedIndex == _selectedIndex)
        return;
    // An index outside the list, other than -1, makes at() throw std::out_of_range, and
    // _selectedIndex then stays as it was.
    SetSelectedViewController(selectedIndex == -1 ? nullptr : _viewControllers.at(selectedIndex));
    // Recorded at once, though FinishSelecting sets it too at the end of the transition. Going
    // from 0 to 2, a second request for 2 during the animation therefore returns early.
    _selectedIndex = selectedIndex;
}

void UITabBarController::TransitionWithSourceController(Handle<UIViewController> selected, bool animated,
                                                        Completion completionHandler)
{
    const auto found = std::ranges::find(_viewControllers, selected);
    // Thrown before the view is loaded or any screen is changed. An empty handle passes, since it
    // means that no tab is to be selected.
    if (selected && found == _viewControllers.end())
        throw ArgumentError("Cannot select view controller {} that is not a child of {}", selected->Name(), Name());
    // The third tab gives 2; an empty selection gives -1.
    const int index = selected ? static_cast<int>(found - _viewControllers.begin()) : -1;

    auto animator = AnimatorFor(selected);
    // ContentView is assigned in ViewDidLoad, so the view has to be loaded before the lines below
    // use it.
    LoadView();
    const auto current = _selectedViewController;
    if (selected)
        ContentView->AddChildView(selected->View());
    if (const auto appearing = ScreenOf(selected)) {
        SetShown(appearing, true);
        appearing->ViewWillAppear(false);
    }

    const auto context = BeginTransition(ContentView, current, selected, animated, std::move(animator),
                                         Weak(this,
                                              [=, this] {
                                                  FinishSelecting(selected, index);
                                                  ClearAnimationContext();
                                                  if (completionHandler)
                                                      completionHandler();
                                              }),
                                         false, true);
    if (const auto disappearing = ScreenOf(current))
        disappearing->ViewWillDisappear(false);
    // The old view's hidden flag and its place under ContentView are left alone until
    // FinishSelecting.
    if (current)
        current->GetObject()->SetActive(false);
    // Started last, because an animator that completes immediately runs FinishSelecting within
    // this call, and the "did" calls must not come before the "will" calls.
    context->TransitioningObject->AnimateTransition(context);
}

TransitionAnimator UITabBarController::AnimatorFor(const Handle<UIViewController>& selected) const
{
    // The delegate's animator wins; otherwise the default depends on whether a tab is being
    // selected or the selection cleared.
    if (auto animator = Delegate ? Delegate->GetAnimationControllerForTransition(selected) : nullptr)
        return animator;
    if (selected)
        return New<UITabBarControllerSelectedTransitioning>();
    return New<UITabBarControllerDeSelectedTransitioning>();
}

void UITabBarController::FinishSelecting(const Handle<UIViewController>& selected, int index)
{
    const auto previous = _selectedViewController;
    // The old screen is hidden before the new one is shown. When the selected tab is selected
    // again both are the same screen, and the reverse order would leave it hidden.
    if (const auto disappearing = ScreenOf(previous)) {
        SetShown(disappearing, false);
        disappearing->ViewDidDisappear(false);
    }
    // On reselection the view must stay, as it is the one about to be shown.
    if (previous && previous != selected && previous->View())
        previous->View()->RemoveFromParentView();

    // Updated before the delegate is called, so its handlers already see the new selection.
    _selectedViewController = selected;
    _selectedIndex = index;
    if (const auto appearing = ScreenOf(selected)) {
        SetShown(appearing, true);
        appearing->ViewDidAppear(false);
    }
    if (const auto delegate = Delegate; delegate && delegate->ShouldSelectViewController(selected))
        delegate->ViewControllerSelected(selected);
    // Happens even when the delegate declined the announcement. SetSelectedItem does not notify
    // the bar's delegate, so this cannot report a tap.
    if (TabBar)
        TabBar->SetSelectedItem(selected ? selected->TabBarItem() : nullptr);
}

}

DESCRIBE(ViewKit::UITabBarController)
{
    Base<ViewKit::UIViewController>();
    FIELDS(TabBar);
    Mark(OptionalReferences{{"TabBar"}});
}
