/*
 * Checks the ViewKit controllers, bars and popover, the image views and the one-modal presenter by
 * driving them and comparing their visible state with expected values. Most screens in the tests
 * are small recording controllers that append a line to the shared list `Calls`, so a test can
 * assert the order of callbacks as well as their number. The fixture empties that list before each
 * test, and tests empty it again to drop the calls made by their own set-up. Transitions move on
 * only as a test runs frames or seconds, so checks before such a step describe what happened
 * inside the call, and checks after it describe how the transition progressed or ended.
 */
#include "backend/Server.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/Panel.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/images/BnxImageView.h"
#include "ui/framework/images/BnxImageViewWrapper.h"
#include "ui/framework/images/IImageHelper.h"
#include "ui/framework/images/WebImageHelper.h"
#include "ui/framework/interaction/BnxAlertController.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"
#include "ui/framework/presenters/BnxModalSupportVantorViewPresenter.h"
#include "ui/framework/viewkit/Transitions.h"
#include "ui/framework/viewkit/UIAlertController.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UINavigationBar.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/viewkit/UINavigationItemView.h"
#include "ui/framework/viewkit/UIPopoverController.h"
#include "ui/framework/viewkit/UIShieldView.h"
#include "ui/framework/viewkit/UISplitViewController.h"
#include "ui/framework/viewkit/UITabBar.h"
#include "ui/framework/viewkit/UITabBarController.h"
#include "ui/framework/views/IBnxVantorView.h"
#include "ui/framework/views/ScreenTransitions.h"

using testing::ElementsAre;
using testing::IsEmpty;
using namespace ViewKit;
using namespace Corvane::Bindwell::Binding::Vantor::Views;

namespace {

// Shared by all the recorders below, in the order their hooks ran. It is a global, so it outlives
// a single test; whoever adds a recorder must expect its lines to mix with those of other screens
// in the same list.
std::vector<std::string> Calls;

/// Says each appearance call it gets.
class Recorder : public UIViewController {
public:
    // The two "will" hooks record and do nothing else, while the two "did" hooks run the base
    // class first and record afterwards. If the base throws, the "did" line is therefore missing
    // from the list.
    void ViewWillAppear(bool animated) override { Say("will appear", animated); }
    void ViewDidAppear(bool animated) override
    {
        UIViewController::ViewDidAppear(animated);
        Say("did appear", animated);
    }
    void ViewWillDisappear(bool animated) override { Say("will disappear", animated); }
    void ViewDidDisappear(bool animated) override
    {
        UIViewController::ViewDidDisappear(animated);
        Say("did disappear", animated);
    }

private:
    // Builds the line from the scene object's name, the event and an optional suffix. Name "A",
    // event "did appear" and `animated` true give "A did appear animated"; with false the line
    // ends after "appear". Expected lists compare whole strings, so the suffix also proves which
    // flag the controller passed on.
    void Say(const char* what, bool animated) const
    {
        Calls.push_back(fmt::format("{} {}{}", GetObject()->Name(), what, animated ? " animated" : ""));
    }
};

/// Notes how many screens its navigation stack holds as it is about to show.
class StackCounter : public UIViewController {
public:
    // The base runs first, then the stack is counted at that very moment. A controller outside any
    // navigation stack writes nothing, so a missing line means that no navigation controller was
    // reachable yet.
    void ViewWillAppear(bool animated) override
    {
        UIViewController::ViewWillAppear(animated);
        if (const auto navigation = NavigationController())
            Calls.push_back(fmt::format("{} screens", navigation->ViewControllers().size()));
    }
};

/// Says each move between parents that it is told of.
class MoveRecorder : public UIViewController {
protected:
    // Both hooks record the parent they are given and do not call the base. An empty handle is a
    // valid argument and stands for leaving, which is written as "none".
    void WillMoveToParentViewController(const Handle<UIViewController>& parent) override { Say("will move", parent); }
    void DidMoveToParentViewController(const Handle<UIViewController>& parent) override { Say("did move", parent); }

private:
    static void Say(const char* what, const Handle<UIViewController>& parent)
    {
        Calls.push_back(fmt::format("{} to {}", what, parent ? parent->Name() : "none"));
    }
};

/// Says when its view loads.
class LoadingNavigation : public UINavigationController {
protected:
    // Neither hook calls the base. The one test that uses this class expects both lines to be
    // absent, so a line here shows that the navigation controller went through the ordinary
    // loading of a view.
    void ViewWillLoad() override { Calls.emplace_back("will load"); }
    void ViewDidLoad() override { Calls.emplace_back("did load"); }
};

/// Fails to take a child.
class RefusingParent : public Recorder {
public:
    // Throws in place of adopting the child, which makes the last step of a presentation fail. The
    // text matters: the test that uses this class looks for "no room" in the error log.
    void AddChildViewController(const Handle<UIViewController>&) override { throw std::runtime_error("no room"); }
};

// Returns the handle as the base type, so the tests work through the interface of
// `UIViewController`. The name given here begins each line that the screen adds to `Calls`, so
// screens within a test need different names to be told apart.
Handle<UIViewController> Screen(const std::string& name)
{
    return UILayer::Create<Recorder>(name);
}

// Encodes a picture of a single colour. The tests recognise a picture by its width alone, so
// pictures that must be told apart need different widths, such as 2, 3 and 5. The bytes are copied
// into a string because that is the form in which the tests store files and resources.
std::string PngOf(int width, int height)
{
    const auto png = Image(width, height, Color32{200, 40, 90, 255}).EncodePng();
    return {png.begin(), png.end()};
}

/// Reaches what the dispatcher would call.
class OneModalPresenter : public Corvane::Bindwell::Vantor::Views::Presenters::BnxModalSupportVantorViewPresenter {
public:
    using BnxModalSupportVantorViewPresenter::Close;
    using BnxModalSupportVantorViewPresenter::ShowView;
};

class ViewKitExtras : public FrameworkTest {
protected:
    // GoogleTest makes a new fixture object for each test, so clearing in the constructor keeps
    // lines of an earlier test out of the next one's expectations.
    ViewKitExtras() { Calls.clear(); }
};

}

// Tells the runtime's reflection which class this one derives from. The blocks stand outside the
// unnamed namespace that holds the classes, and each names the direct base, so a change of base
// class has to be made in both places.
DESCRIBE(Recorder)
{
    Base<ViewKit::UIViewController>();
}

DESCRIBE(MoveRecorder)
{
    Base<ViewKit::UIViewController>();
}

DESCRIBE(LoadingNavigation)
{
    Base<ViewKit::UINavigationController>();
}

// Names `Recorder` and not `UIViewController`, because the direct base is what counts here.
DESCRIBE(RefusingParent)
{
    Base<Recorder>();
}

DESCRIBE(StackCounter)
{
    Base<ViewKit::UIViewController>();
}

TEST_F(ViewKitExtras, APushedScreenJoinsTheStackOnceItsTransitionHasBegun)
{
    const auto a = Screen("A");
    const auto navigation = UINavigationController::Create()->InitWithRootViewController(a);
    // This screen writes its stack count when it is about to appear but nothing when it has
    // appeared, which is why the final list has three lines and not four.
    const Handle<UIViewController> b = UILayer::Create<StackCounter>("B");
    // Setting up the root already makes A appear and adds lines of its own. Dropping them leaves
    // the lists below with the push alone.
    Calls.clear();
    navigation->PushViewController(b, false);
    EXPECT_THAT(Calls, ElementsAre("A will disappear", "1 screens")) << "told before it is on the stack";
    EXPECT_THAT(navigation->ViewControllers(), ElementsAre(a, b));
    RunFrames(2);
    EXPECT_THAT(Calls, ElementsAre("A will disappear", "1 screens", "A did disappear"));
    EXPECT_THAT(navigation->ChildViewControllers(), ElementsAre(b)) << "the one that left is no child any more";
}

TEST_F(ViewKitExtras, AnAlertTakesTheControllerOfItsTemplateOrAPlainOneAndLetsGoOfItsItemsWhenDisposed)
{
    // The template is a bare box without any controller, so `Create` has to supply one itself.
    AddResource("views/Test/PlainAlert.xml", R"(<Box/>)");
    const auto plain =
        UIAlertController::Create("Views/Test/PlainAlert", "Sure?", "Really.", UIAlertControllerStyle::Alert);
    // `typeid` on a reference to a polymorphic object yields its real type. The comparison is
    // exact, so a class derived from `UIAlertController` would fail it, which an `Is` check would
    // let through.
    const UIAlertController& made = *plain;
    EXPECT_EQ(typeid(made), typeid(UIAlertController)) << "a plain one, where the template has none";
    EXPECT_EQ(plain->Title, "Sure?");
    EXPECT_EQ(plain->Message, "Really.");
    EXPECT_EQ(plain->PreferredStyle, UIAlertControllerStyle::Alert);
    EXPECT_EQ(plain->GetTransform()->Position(), Vector3::Zero);
    plain->AddAction({"Yes", UIAlertActionStyle::Default, {}});
    plain->AddAction({"Yes", UIAlertActionStyle::Default, {}});
    plain->AddIcon({"Gem", "gem"});
    plain->AddTextField({"Name", UITextFieldStyle::Default, {}, {}});
    EXPECT_EQ(plain->Actions.size(), 2u) << "no check for doubles";
    EXPECT_FALSE(plain->Actions[0].Enabled);
    // Disposing empties the three lists within the call, while the alert object can still be read
    // through its handle on the next line.
    plain->Dispose();
    EXPECT_TRUE(plain->Actions.empty() && plain->Icons.empty() && plain->TextFields.empty());

    namespace Interaction = Corvane::Bindwell::Plugins::UserInteraction;
    // This template brings a controller of its own. `Create` has to find and use that one; adding
    // a plain controller beside it would lose the derived behaviour.
    const auto own = UIAlertController::Create(Interaction::IBnxUserInteraction::DefaultTemplate, "", "",
                                               UIAlertControllerStyle::ActionSheet);
    EXPECT_TRUE(own.Is<Interaction::Vantor::BnxAlertController>()) << "the template's own, derived";
}

TEST_F(ViewKitExtras, ASplitViewShowsTwoScreensAndSwapsThemWhole)
{
    const auto split = UISplitViewController::Create();
    const auto a = Screen("A"), b = Screen("B"), c = Screen("C"), d = Screen("D");
    // The first screen goes through both of its appearance calls before the second starts, and all
    // four arrive inside the call, so no frames need to run before the check.
    split->SetViewControllers({a, b});
    EXPECT_THAT(Calls, ElementsAre("A will appear", "A did appear", "B will appear", "B did appear"));
    EXPECT_EQ(a->ParentViewController(), split);
    EXPECT_TRUE(a->View()->GetObject()->IsActiveInHierarchy());

    Calls.clear();
    // The number of screens is checked before anything else happens: the old pair is still listed
    // and no screen was told of a change. The message carries the count that was given, here 1.
    try {
        split->SetViewControllers({c});
        ADD_FAILURE() << "one screen is refused";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "UISplitViewController requires 0 or 2 view controllers, 1 given");
    }
    EXPECT_THAT(split->ViewControllers(), ElementsAre(a, b));
    EXPECT_THAT(Calls, IsEmpty());

    // With the pair A, B replaced by C, D, both old screens finish disappearing before the first
    // new one begins to appear. Screens that share something in their hooks can rely on that
    // order.
    split->SetViewControllers({c, d});
    EXPECT_THAT(Calls, ElementsAre("A will disappear", "A did disappear", "B will disappear", "B did disappear",
                                   "C will appear", "C did appear", "D will appear", "D did appear"));
    EXPECT_FALSE(a->ParentViewController());
    EXPECT_FALSE(a->View()->GetObject()->IsActiveInHierarchy()) << "taken out of the tree of views";

    Calls.clear();
    split->SetViewControllers({});
    EXPECT_THAT(Calls, ElementsAre("C will disappear", "C did disappear", "D will disappear", "D did disappear"));
    EXPECT_THAT(split->ViewControllers(), IsEmpty());
}

TEST_F(ViewKitExtras, AModalScreenComesInAndLeavesByItsStyleAndLeavesOnlyWhileGameTimeRuns)
{
    // The start positions are one full screen away from the centre, with Y pointing up. On a
    // screen 1000 units high, for example, a cover from the bottom starts at Y = -1000 and one
    // from the top at Y = 1000.
    const Vector2 screen = UILayer::Size();
    struct Case {
        UIModalTransitionStyle Style;
        Vector3 Start;
        /// Where it heads when dismissed; zero for a scaling style.
        Vector3 Exit;
    };
    // Entry and exit need not mirror each other: a cover from the top comes in from above but
    // leaves downwards, like a cover from the bottom, whereas the left and right covers go back to
    // the side they came from.
    for (const Case& row : {
             Case{UIModalTransitionStyle::CoverFromBottom, {0, -screen.Y, 0}, {0, -1, 0}},
             Case{UIModalTransitionStyle::CoverFromTop, {0, screen.Y, 0}, {0, -1, 0}},
             Case{UIModalTransitionStyle::CoverFromLeft, {-screen.X, 0, 0}, {-1, 0, 0}},
             Case{UIModalTransitionStyle::CoverFromRight, {screen.X, 0, 0}, {1, 0, 0}},
             Case{UIModalTransitionStyle::Pop, Vector3::Zero, Vector3::Zero},
         }) {
        SCOPED_TRACE(static_cast<int>(row.Style));
        const auto presenting = Screen("Presenting"), modal = Screen("Modal");
        modal->ModalTransitionStyle = row.Style;
        // Fetched once and read through the whole life of the screen. Reads after the dismissal
        // are allowed only while the modal still exists, which is why its existence is asserted
        // first.
        const auto view = modal->View()->GetTransform();
        presenting->PresentViewController(modal, true);
        // The view is already at its start position when the call returns, before any frame has
        // run, so it is not seen at its final place first.
        EXPECT_EQ(view->LocalPosition(), row.Start);
        // The Pop style stays at the centre and grows from a hundredth of its size; the covering
        // styles keep their full scale and only move.
        EXPECT_EQ(view->LocalScale().X, row.Style == UIModalTransitionStyle::Pop ? 0.01f : 1);
        EXPECT_FALSE(presenting->PresentedViewController()) << "linked once it has come in";
        RunSeconds(0.5);
        EXPECT_EQ(view->LocalPosition(), Vector3::Zero);
        EXPECT_EQ(view->LocalScale(), Vector3::One);
        EXPECT_EQ(presenting->PresentedViewController(), modal);

        modal->DismissViewController(true);
        // This short run stops in the middle of the exit, which is where direction or scale can be
        // seen. After the longer run that follows, the screen is gone and there is nothing left to
        // measure.
        RunSeconds(0.15);
        ASSERT_TRUE(modal) << "still on its way out";
        // A covering style is checked by its direction, not by an exact place. The dot product is
        // positive when the view has moved the way `Exit` points: position (0, -300, 0) with exit
        // (0, -1, 0) gives 300. Pop has no direction, so its scale must have fallen below 1.
        if (row.Style == UIModalTransitionStyle::Pop)
            EXPECT_LT(view->LocalScale().X, 1);
        else
            EXPECT_GT(Vector3::Dot(view->LocalPosition(), row.Exit), 0) << view->LocalPosition().ToString();
        RunSeconds(0.5);
        EXPECT_FALSE(modal);
        EXPECT_FALSE(presenting->PresentedViewController());
        // Each row makes its own pair of screens. The modal is destroyed by its dismissal, but the
        // presenter would stay in the scene for the rows after it.
        Destroy(presenting->GetObject());
    }

    // A paused game lets a screen come in, but holds one that is leaving until time runs again.
    const auto presenting = Screen("Presenting"), modal = Screen("Modal");
    // The time scale is global. The scope guard puts it back even when an exception or a fatal
    // assertion leaves the test early; otherwise every later test that waits for game time would
    // stall.
    const ScopeExit resume([] { Time::SetScale(1); });
    Time::SetScale(0);
    presenting->PresentViewController(modal, false);
    RunSeconds(0.5);
    EXPECT_EQ(presenting->PresentedViewController(), modal);
    modal->DismissViewController(false);
    // Two seconds is four times what a dismissal gets elsewhere in this test, so a screen still
    // present here is being held and is not merely slow. Input stays off for as long as it is
    // held.
    RunSeconds(2);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(IsInputOn());
    Time::SetScale(1);
    RunSeconds(0.5);
    EXPECT_FALSE(modal);
    EXPECT_TRUE(IsInputOn());
}

TEST_F(ViewKitExtras, AViewInsertedBesideASiblingGoesNextToItWhereverItStoodBefore)
{
    const auto container = UIView::Create("Container");
    std::vector<Handle<UIView>> views;
    for (const char* name : {"A", "B", "C"}) {
        views.push_back(UIView::Create(name));
        container->AddChildView(views.back());
    }
    // Reads the order from the transforms on each call, so it reflects what the scene holds now
    // and not what the view was told earlier.
    const auto order = [&] {
        std::vector<std::string> names;
        for (const auto& child : container->GetTransform()->Children())
            names.push_back(child->GetObject()->Name());
        return names;
    };
    // Moving a view that stands before its sibling shifts that sibling. From A, B, C, taking A out
    // leaves B, C with C at index 1, and A goes there: B, A, C. Using C's old index 2 would put A
    // behind C.
    container->InsertChildViewBelow(views[0], views[2]);
    EXPECT_THAT(order(), ElementsAre("B", "A", "C"));
    // From B, A, C, taking B out leaves A, C, and the place after A gives A, B, C. The next step
    // moves the last view to the front, which covers a view that stands after its sibling.
    container->InsertChildViewAbove(views[1], views[0]);
    EXPECT_THAT(order(), ElementsAre("A", "B", "C"));
    container->InsertChildViewBelow(views[2], views[0]);
    EXPECT_THAT(order(), ElementsAre("C", "A", "B"));
}

TEST_F(ViewKitExtras, AModalScreenThatDismissesItselfGoesEvenWhenItsPresenterShowsANewerOne)
{
    const auto presenting = Screen("Presenting"), older = Screen("Older"), newer = Screen("Newer");
    presenting->PresentViewController(older, false);
    RunSeconds(0.5);
    // Presenting again is allowed on the presenting screen and moves its link to the newer one.
    // The older screen stays alive but is no longer the one its presenter points to.
    presenting->PresentViewController(newer, false);
    RunSeconds(0.5);
    EXPECT_EQ(presenting->PresentedViewController(), newer);

    // The older screen still knows its presenter and can leave on its own. Its dismissal may clear
    // the presenter's link only if the link names the screen that leaves; clearing it regardless
    // would cut off the newer one.
    older->DismissViewController(false);
    RunSeconds(0.5);
    EXPECT_FALSE(older);
    ASSERT_TRUE(newer);
    EXPECT_EQ(presenting->PresentedViewController(), newer);
    EXPECT_EQ(newer->PresentingViewController(), presenting);
}

TEST_F(ViewKitExtras, AControllerTakesItsTemplatesChildrenAndKeepsWhatItWasToldOfItsViewAndItsParents)
{
    // Without a child "View", a new view takes every child, in order, and the controller's object keeps none.
    const auto holder = SceneObject::Create("Holder");
    holder->SetLayer(Layers::UI);
    // The children are in place before the controller is added and its view is asked for, since
    // that view is built from what it finds under the object.
    for (const char* name : {"A", "B", "C"})
        SceneObject::Create(name)->GetTransform()->SetParent(holder->GetTransform(), false);
    const auto controller = holder->AddComponent<Recorder>();
    std::vector<std::string> names;
    for (const auto& child : controller->View()->GetTransform()->Children())
        names.push_back(child->GetObject()->Name());
    EXPECT_THAT(names, ElementsAre("A", "B", "C"));
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 0);
    EXPECT_EQ(controller->View()->GetObject()->Name(), "View (Holder)");

    // The view says what it was last told, whoever switched its object since.
    controller->View()->SetHidden(true);
    EXPECT_FALSE(controller->View()->GetObject()->IsActiveSelf());
    // Switching the object directly goes round the view. The object is now active while `Hidden`
    // still answers true, so the two can disagree and `Hidden` is no proof of what is on screen.
    controller->View()->GetObject()->SetActive(true);
    EXPECT_TRUE(controller->View()->Hidden());

    // A view that has gone is not loaded again.
    Destroy(controller->View()->GetObject());
    // The frame lets the destruction take effect. Afterwards `IsViewLoaded` still answers true
    // while `View` gives an empty handle, so code that needs the view has to test the handle
    // itself.
    RunFrames(1);
    EXPECT_FALSE(controller->View());
    EXPECT_TRUE(controller->IsViewLoaded());

    // Leaving no parent still tells of the move; a child taken twice is listed twice.
    const auto parent = Screen("Parent");
    const auto child = UILayer::Create<MoveRecorder>("Child");
    child->RemoveFromParentViewController();
    EXPECT_THAT(Calls, ElementsAre("will move to none", "did move to none"));
    // Adding does not look for an existing entry: two calls give the list child, child, and one
    // removal leaves child. Each addition therefore needs its own removal before the parent
    // forgets the screen.
    parent->AddChildViewController(child);
    parent->AddChildViewController(child);
    EXPECT_THAT(parent->ChildViewControllers(), ElementsAre(child, child));
    EXPECT_EQ(child->GetTransform()->Parent(), parent->GetTransform());
    child->RemoveFromParentViewController();
    EXPECT_THAT(parent->ChildViewControllers(), ElementsAre(child)) << "the first of the two goes";
}

TEST_F(ViewKitExtras, APresentedScreenPresentsNothingAndAControllerWithNothingToCloseSaysSo)
{
    // Completes inside the call, and leaves the screen in place.
    struct Instant : UIViewControllerTransitioningDelegate {
        struct Done : UIViewControllerAnimatedTransitioning {
            // Ends the transition before the call returns and does not destroy the screen, so the
            // test can examine a dismissed modal that is still alive.
            void AnimateTransition(const TransitionContext& context) override { context->CompleteTransition(true); }
        };
        TransitionAnimator GetAnimationControllerForPresentedController(const Handle<UIViewController>&,
                                                                        const Handle<UIViewController>&) override
        {
            return New<UIViewControllerAnimatedPresentModalTransitioning>();
        }
        TransitionAnimator GetAnimationControllerForDismissedController(const Handle<UIViewController>&) override
        {
            return New<Done>();
        }
    };
    const auto presenting = Screen("Presenting"), modal = Screen("Modal"), other = Screen("Other");
    // `EXPECT_THROW` checks only the type, so the inner handler compares the message and then
    // throws again to let the macro see the exception. Without the second throw the macro would
    // report that nothing was thrown.
    EXPECT_THROW(
        try { presenting->DismissViewController(false); } catch (const StateError& error) {
            EXPECT_STREQ(error.what(), "Attempting to dismiss modal view controller when none is presented");
            throw;
        },
        StateError);

    // The delegate that supplies the animators sits on the presenting screen, not on the modal,
    // and is set before the presentation it is meant to serve.
    presenting->TransitioningDelegate = New<Instant>();
    presenting->PresentViewController(modal, false);
    RunSeconds(0.5);
    ASSERT_EQ(presenting->PresentedViewController(), modal);
    EXPECT_THROW(
        try { modal->PresentViewController(other, false); } catch (const StateError& error) {
            EXPECT_STREQ(error.what(), "UIViewController Modal cannot present more than one controller at once");
            throw;
        },
        StateError);
    // The refusal comes before either screen is marked or linked, so the screen that was turned
    // away can still be presented elsewhere.
    EXPECT_FALSE(other->IsBeingPresented());
    EXPECT_FALSE(modal->PresentedViewController());

    modal->DismissViewController(false);
    ASSERT_TRUE(modal) << "the animator of this test leaves it";
    EXPECT_TRUE(modal->IsBeingPresented()) << "for as long as it lives";
    EXPECT_FALSE(modal->PresentingViewController());
    EXPECT_FALSE(presenting->PresentedViewController());
    Calls.clear();
    // A screen that was presented once and has lost its presenter returns quietly, without any
    // appearance calls. This differs from the first check of this test, where a screen that was
    // never part of a presentation throws.
    modal->DismissViewController(false);
    EXPECT_THAT(Calls, IsEmpty()) << "a second dismissal finds no presenter";
}

TEST_F(ViewKitExtras, AScreenPresentedAgainWhileItsDismissalHangsCountsAsShownAndClosesAgain)
{
    // Leaves every dismissal hanging, as one whose tween never ends would.
    struct Hanging : UIViewControllerTransitioningDelegate {
        struct Still : UIViewControllerAnimatedTransitioning {
            // Does not complete the transition, so the modal remains in its dismissing state until
            // something else changes that.
            void AnimateTransition(const TransitionContext&) override {}
        };
        TransitionAnimator GetAnimationControllerForPresentedController(const Handle<UIViewController>&,
                                                                        const Handle<UIViewController>&) override
        {
            return New<UIViewControllerAnimatedPresentModalTransitioning>();
        }
        TransitionAnimator GetAnimationControllerForDismissedController(const Handle<UIViewController>&) override
        {
            // Counts how many dismissals got as far as choosing an animator. A dismissal that is
            // ignored because one is already running would not be counted.
            ++Dismissals;
            return New<Still>();
        }
        int Dismissals = 0;
    };
    const auto presenting = Screen("Presenting"), modal = Screen("Modal");
    const auto hanging = New<Hanging>();
    presenting->TransitioningDelegate = hanging;
    presenting->PresentViewController(modal, false);
    RunSeconds(0.5);
    modal->DismissViewController(false);
    ASSERT_TRUE(modal->IsBeingDismissed());

    // Presenting the screen again has to clear its dismissing state. If that mark stayed, the next
    // dismissal would be taken for a repeat of the hanging one, the count would stop at 1 and the
    // screen could not be closed.
    presenting->PresentViewController(modal, false);
    RunSeconds(0.5);
    EXPECT_FALSE(modal->IsBeingDismissed());
    modal->DismissViewController(false);
    EXPECT_EQ(hanging->Dismissals, 2) << "not ignored as one already leaving";
}

TEST_F(ViewKitExtras, ATabSwitchIsAnnouncedAsTheDelegatesFunctionsSayAndATabSelectedAgainStaysShown)
{
    const auto tabs = UITabBarController::Create();
    const auto a = Screen("A"), b = Screen("B");
    tabs->SetViewControllers({a, b});
    const auto given = New<UITabBarControllerDelegate>();
    tabs->Delegate = given;
    std::vector<std::string> announced;
    // Asking for this signal replaces the delegate set just before, so a delegate object and this
    // signal cannot be used together. The context check inside shows that the selection is
    // announced before the transition is cleared away.
    tabs->ViewControllerSelected().Add([&](const auto& selected) {
        announced.push_back(selected->GetObject()->Name());
        EXPECT_TRUE(tabs->CurrentAnimationContext()) << "still in its transition";
    });
    EXPECT_NE(tabs->Delegate, given) << "dropped for the delegate that raises the signal";
    // The function refuses B, yet selecting B still switches to it; only the announcement is
    // withheld. It must not be relied on to keep a tab closed.
    tabs->SetShouldSelectViewController([&](const auto& selected) { return selected != b; });
    int choices = 0;
    // An empty animator stands for the built-in switch, which finishes inside the call. The extra
    // line in `Calls` places the choice before the first appearance call, and the counter shows
    // that each of the two switches asked once.
    tabs->SetGetAnimationControllerForTransition([&](const auto&) -> TransitionAnimator {
        ++choices;
        Calls.emplace_back("animator chosen");
        return nullptr;
    });
    tabs->SetSelectedIndex(0);
    EXPECT_THAT(Calls, ElementsAre("animator chosen", "A will appear", "A did appear"));
    tabs->SetSelectedIndex(1);
    EXPECT_EQ(tabs->SelectedViewController(), b) << "switched, though not announced";
    EXPECT_THAT(announced, ElementsAre("A"));
    EXPECT_EQ(choices, 2);
    EXPECT_FALSE(a->View()->GetObject()->IsActiveInHierarchy());

    // Here the tab to leave and the tab to show are the same. Taking the old view out after
    // putting the new one in would remove B from the screen, so the last checks look at its parent
    // and at its active state.
    tabs->TransitionWithSourceController(b, false);
    EXPECT_EQ(tabs->SelectedViewController(), b);
    EXPECT_EQ(b->View()->GetTransform()->Parent(), tabs->ContentView->GetTransform());
    EXPECT_TRUE(b->View()->GetObject()->IsActiveInHierarchy());
}

TEST_F(ViewKitExtras, ATabsNavigationShowsItsScreenAndTheBarMirrorsTheSelectionWithoutMakingIt)
{
    const auto tabs = UITabBarController::Create();
    const auto inner = Screen("Inner"), b = Screen("B"), stranger = Screen("Stranger");
    const auto stack = UINavigationController::Create()->InitWithRootViewController(inner);
    // The navigation controller showed its root as it was set up. Those lines are dropped so that
    // the later list holds only what the selection of the tab causes.
    Calls.clear();
    const auto bar = UILayer::Create<UITabBar>("Bar");
    tabs->TabBar = bar;
    std::vector<Handle<UITabBarItemView>> views;
    for (const auto& tab : std::vector<Handle<UIViewController>>{stack, b}) {
        views.push_back(UILayer::Create<UITabBarItemView>(tab->Name() + " item"));
        // The screen ties the item view to its tab's item; a tap reports the view's item.
        views.back()->Item = tab->TabBarItem();
        tab->TabBarItem()->ItemView = views.back();
    }
    tabs->SetViewControllers({stack, b});
    // Setting the tabs ties their items to the bar, so the bar has to be assigned to the tab
    // controller before this call, as it is above.
    EXPECT_EQ(stack->TabBarItem()->TabBar, bar);

    // The tab holds a navigation controller, which passes the appearance calls on to the screen on
    // top of its stack. The selection also highlights the item, so the bar follows the tabs, while
    // a tap on the bar does not move the tabs.
    tabs->SetSelectedIndex(0);
    EXPECT_THAT(Calls, ElementsAre("Inner will appear", "Inner did appear")) << "the stack's screen, not the stack";
    EXPECT_TRUE(stack->TabBarItem()->Highlighted);

    // A tap on an item marks it and tells the bar's delegate; the tabs stay where they are.
    std::vector<Ptr<UITabBarItem>> tapped;
    bar->ItemSelected().Add([&](const Ptr<UITabBarItem>& item) { tapped.push_back(item); });
    Ui::EventListener::Get(views[1]->GetObject())->OnClick();
    EXPECT_THAT(tapped, ElementsAre(b->TabBarItem()));
    EXPECT_TRUE(b->TabBarItem()->Highlighted);
    EXPECT_FALSE(stack->TabBarItem()->Highlighted);
    EXPECT_EQ(tabs->SelectedViewController(), stack);
    Ui::EventListener::Get(views[1]->GetObject())->OnClick();
    EXPECT_EQ(tapped.size(), 1u) << "the selected item again tells nothing";

    // New tabs select none but keep the index, which asked again then does nothing.
    tabs->SetViewControllers({stack, b});
    EXPECT_FALSE(tabs->SelectedViewController());
    tabs->SetSelectedIndex(0);
    EXPECT_FALSE(tabs->SelectedViewController());
    // Selecting by controller gets out of the state in which no tab is selected but the index
    // still says 0. Selecting by index would have needed a different index first.
    tabs->SetSelectedViewController(b);
    EXPECT_EQ(tabs->SelectedViewController(), b);

    // Two kinds of bad input give two kinds of error: a controller that is not among the tabs is
    // an `ArgumentError`, and index 5 with two tabs is `std::out_of_range`. Both leave B selected
    // at index 1.
    EXPECT_THROW(tabs->SetSelectedViewController(stranger), ArgumentError);
    EXPECT_THROW(tabs->SetSelectedIndex(5), std::out_of_range);
    EXPECT_EQ(tabs->SelectedViewController(), b) << "refused before anything changed";
    EXPECT_EQ(tabs->SelectedIndex(), 1);
}

TEST_F(ViewKitExtras, ATabSwitchThatEndsAfterANewerOneBeganHidesTheTabItSelected)
{
    const auto tabs = UITabBarController::Create();
    const auto a = Screen("A"), b = Screen("B"), c = Screen("C");
    tabs->SetViewControllers({a, b, c});
    // The game's tabs complete a frame or more after the call.
    tabs->SetGetAnimationControllerForTransition(
        [](const auto&) -> TransitionAnimator { return New<BaseTabBarControllerSelectedTransitioning>(); });
    tabs->SetSelectedIndex(0);
    RunSeconds(0.1);
    // The switch from A to B is still running when the one from B to C begins. When the first one
    // ends it must not leave B visible, although B is the tab it was started for.
    tabs->SetSelectedIndex(1);
    tabs->SetSelectedIndex(2);
    RunSeconds(0.1);
    EXPECT_EQ(tabs->SelectedViewController(), c);
    EXPECT_TRUE(c->View()->GetObject()->IsActiveInHierarchy());
    // Each left tab is checked twice, for being inactive and for being out of the content view,
    // because a view could pass one of the checks and still be in the way by the other.
    for (const auto& gone : {a, b}) {
        EXPECT_FALSE(gone->View()->GetObject()->IsActiveInHierarchy()) << gone->Name();
        EXPECT_NE(gone->View()->GetTransform()->Parent(), tabs->ContentView->GetTransform()) << gone->Name();
    }
}

TEST_F(ViewKitExtras, AModalScreenWithoutAMovingStyleStaysWhereItIsAndTheShieldClearsAsTheTransitionStarts)
{
    const auto panel = UIViewController::ShieldView()->Panel();
    for (const auto style : {UIModalTransitionStyle::None, UIModalTransitionStyle::Custom}) {
        SCOPED_TRACE(static_cast<int>(style));
        const auto presenting = Screen("Presenting"), modal = Screen("Modal");
        modal->ModalTransitionStyle = style;
        const auto view = modal->View()->GetTransform();
        const Vector3 placed{12, 34, 0};
        // The panel belongs to a shield shared by all screens. The value 0.8 differs from both the
        // cleared state and the final 0.5, so each check can tell which step last wrote the alpha.
        panel->SetAlpha(0.8f);
        presenting->PresentViewController(modal, true);
        // Placing the view after the call, while the transition is running, would expose an
        // animator that still writes positions: it would overwrite 12, 34 by the time of the next
        // checks.
        view->SetLocalPosition(placed);
        EXPECT_EQ(panel->Alpha(), 0.8f) << "cleared by the first update, not inside the call";
        // After the first update the alpha has dropped from 0.8 to near zero, and it then rises to
        // 0.5 by the end. The check allows a little above zero because the same frame may already
        // have begun the rise.
        RunFrames(1);
        EXPECT_LT(panel->Alpha(), 0.1f);
        RunSeconds(0.5);
        EXPECT_EQ(view->LocalPosition(), placed);
        EXPECT_EQ(panel->Alpha(), 0.5f);
        EXPECT_EQ(presenting->PresentedViewController(), modal);

        modal->DismissViewController(true);
        RunSeconds(0.15);
        EXPECT_EQ(view->LocalPosition(), placed);
        RunSeconds(0.5);
        EXPECT_FALSE(modal);
        Destroy(presenting->GetObject());
    }
}

TEST_F(ViewKitExtras, AScreenOfTheGamesOwnTransitionsComesInWholeFromBelowAndLeavesDownwards)
{
    const auto presenting = Screen("Presenting"), modal = Screen("Modal");
    presenting->TransitioningDelegate = New<BaseViewControllerTransitioningDelegate>();
    const auto view = modal->View()->GetTransform();
    // An unusual scale is set first to show that these transitions put the view back to full size
    // inside the call and do not animate from whatever scale they find.
    view->SetLocalScale({0.3f, 0.3f, 1});
    presenting->PresentViewController(modal, true);
    EXPECT_EQ(view->LocalPosition(), Vector3(0, -UILayer::Size().Y, 0));
    EXPECT_EQ(view->LocalScale(), Vector3::One);
    RunSeconds(0.5);
    EXPECT_EQ(view->LocalPosition(), Vector3::Zero);
    EXPECT_EQ(presenting->PresentedViewController(), modal);

    modal->DismissViewController(true);
    RunSeconds(0.15);
    EXPECT_LT(view->LocalPosition().Y, 0);
    RunSeconds(0.5);
    EXPECT_FALSE(modal);
}

// The game's own navigation delegate: a push slides the new screen up from a screen's height below, a pop slides the
// top screen down two heights and destroys it, input is off while either runs, and even an unanimated one waits for
// the lead-in before it ends. Selecting no tab hides the tab that was shown at once.
TEST_F(ViewKitExtras, TheGamesNavigationTransitionsSlideWithoutInputAndNoTabHidesTheLastAtOnce)
{
    const float height = UILayer::Size().Y;
    const auto a = Screen("A"), b = Screen("B"), c = Screen("C");
    const auto navigation = UINavigationController::Create()->InitWithRootViewController(a);
    navigation->Delegate = New<BaseNavigationControllerDelegate>();
    const auto bView = b->View()->GetTransform();
    navigation->PushViewController(b, true);
    RunFrames(1);
    // After a single frame the slide has barely begun, so the view must still be more than half a
    // screen below the centre. An exact value would tie the test to the easing and the length of a
    // frame.
    EXPECT_LT(bView->LocalPosition().Y, -height * 0.5f) << "from below";
    EXPECT_FALSE(IsInputOn());
    RunSeconds(0.5);
    EXPECT_EQ(bView->LocalPosition(), Vector3::Zero);
    EXPECT_TRUE(IsInputOn());
    EXPECT_EQ(navigation->VisibleViewController(), b);

    const auto cView = c->View()->GetTransform();
    // Without animation the screen is still placed one height below and reaches the centre only
    // after the lead-in. Code that follows such a push cannot expect the new screen to be in
    // position when the call returns.
    navigation->PushViewController(c, false);
    EXPECT_EQ(cView->LocalPosition(), Vector3(0, -height, 0)) << "placed below, to come up after the lead-in";
    RunFrames(3);
    EXPECT_EQ(cView->LocalPosition(), Vector3::Zero);
    EXPECT_TRUE(IsInputOn());

    navigation->PopViewController(true);
    RunSeconds(0.2);
    // The exit runs for two heights. On a screen 1000 units high the view ends at -2000, so a
    // place below -1000 after 0.2 seconds shows that it travels further than it did when coming
    // in.
    EXPECT_LT(cView->LocalPosition().Y, -height) << "downwards, past the screen's height";
    EXPECT_FALSE(IsInputOn());
    RunSeconds(0.5);
    EXPECT_FALSE(c);
    EXPECT_TRUE(IsInputOn());
    EXPECT_EQ(navigation->VisibleViewController(), b);

    const auto tabs = UITabBarController::Create();
    tabs->Delegate = New<BaseTabBarViewControllerDelegate>();
    const auto one = Screen("One"), two = Screen("Two");
    tabs->SetViewControllers({one, two});
    tabs->SetSelectedIndex(0);
    // These transitions end some frames after the call, so the first tab needs time to settle
    // before the test can ask whether it is hidden.
    RunFrames(2);
    ASSERT_TRUE(one->View()->GetObject()->IsActiveInHierarchy());
    // An empty handle means no tab and is accepted, unlike a controller that is not among the
    // tabs. Hiding does not wait for a transition here, so no frames are run before the check.
    tabs->SetSelectedViewController({});
    EXPECT_FALSE(one->View()->GetObject()->IsActiveInHierarchy()) << "inside the call";
}

TEST_F(ViewKitExtras, AModalScreenWhoseFinalStepFailsIsLoggedAndLeftIncomplete)
{
    const Handle<UIViewController> presenting = UILayer::Create<RefusingParent>("Presenting");
    const auto modal = Screen("Modal");
    presenting->TransitioningDelegate = New<BaseViewControllerTransitioningDelegate>();
    // Guards `errors`, which the log's listener fills and the waiting test reads, because entries
    // may arrive on another thread.
    std::mutex guard;
    std::vector<std::string> errors;
    // The subscription lives as long as this object. It is declared after the mutex and the list,
    // so it is destroyed before them and the listener cannot run against locals that are already
    // gone.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        const std::scoped_lock lock(guard);
        if (entry.Kind == LogKind::Error)
            errors.push_back(entry.Text);
    });
    presenting->PresentViewController(modal, true);
    RunSeconds(0.5);
    // Waits in real time, since running game frames alone does not guarantee that the entry has
    // been delivered. The assertion is fatal because the check of the text makes no sense without
    // an entry.
    ASSERT_TRUE(AwaitInRealTime([&] {
        const std::scoped_lock lock(guard);
        return !errors.empty();
    }));
    EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("no room")));
    // The failure stops the presentation before the modal is told that it has appeared. Screens
    // that finish their set-up in that hook are left without it in this case.
    EXPECT_THAT(Calls, testing::Not(testing::Contains("Modal did appear animated")));
}

TEST_F(ViewKitExtras, ANavigationStackPushesOverItsTopAndPopsBackToAnyScreenBelow)
{
    const auto a = Screen("A"), b = Screen("B"), c = Screen("C"), d = Screen("D");
    const auto navigation = UINavigationController::Create()->InitWithRootViewController(a);
    EXPECT_THAT(Calls, ElementsAre("A will appear animated", "A did appear animated")) << "the root shows at once";
    // Popping with only the root left is accepted and does nothing, so callers need not check the
    // depth first.
    navigation->PopViewController(true);
    EXPECT_THAT(navigation->ViewControllers(), ElementsAre(a)) << "the root is never popped";

    Calls.clear();
    navigation->PushViewController(b, true);
    EXPECT_THAT(Calls, ElementsAre("A will disappear animated", "B will appear animated"));
    RunFrames(1);
    EXPECT_TRUE(b->View()->GetObject()->IsActiveInHierarchy());
    EXPECT_FALSE(a->View()->GetObject()->IsActiveInHierarchy()) << "hidden for the whole slide";
    RunSeconds(0.5);
    EXPECT_THAT(Calls, ElementsAre("A will disappear animated", "B will appear animated", "A did disappear animated",
                                   "B did appear animated"));
    EXPECT_THAT(navigation->ChildViewControllers(), ElementsAre(b)) << "only the top one is a child";
    // The second push starts while the first is still running. Both must end up on the stack,
    // giving A, B, C, D, which the pop below depends on.
    navigation->PushViewController(c, true);
    navigation->PushViewController(d, true);
    RunSeconds(0.5);

    Calls.clear();
    const auto dView = d->View()->GetTransform();
    // The stack is cut back to A, B inside the call, before anything has moved. Only D takes part
    // in the slide; C, which lies between, is destroyed without any appearance call, as the later
    // list shows.
    navigation->PopToViewController(b, true);
    EXPECT_THAT(navigation->ViewControllers(), ElementsAre(a, b));
    RunFrames(1);
    EXPECT_FALSE(c) << "those between go at once";
    EXPECT_TRUE(d) << "the top one slides away first";
    EXPECT_FALSE(b->View()->GetObject()->IsActiveInHierarchy()) << "shown only when the slide ends";
    RunSeconds(0.15);
    EXPECT_LT(dView->LocalPosition().Y, 0) << "downwards";
    RunSeconds(0.5);
    EXPECT_FALSE(d);
    EXPECT_TRUE(b->View()->GetObject()->IsActiveInHierarchy());
    EXPECT_THAT(Calls, ElementsAre("D will disappear animated", "B will appear animated", "D did disappear animated",
                                   "B did appear animated"));
    EXPECT_EQ(navigation->VisibleViewController(), b);

    navigation->PopToRootViewController(true);
    RunSeconds(0.5);
    EXPECT_FALSE(b);
    EXPECT_THAT(navigation->ViewControllers(), ElementsAre(a));
    EXPECT_TRUE(a->View()->GetObject()->IsActiveInHierarchy());

    Calls.clear();
    // An empty list is not taken as a request to clear the stack. A keeps its parent and stays on
    // screen, and no transition begins.
    navigation->SetViewControllers({});
    RunSeconds(0.5);
    EXPECT_THAT(Calls, IsEmpty()) << "nothing to go to";
    EXPECT_TRUE(a->View()->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(a->ParentViewController(), navigation);
}

TEST_F(ViewKitExtras, ANavigationControllerLoadsNoViewOfItsOwnAndShowsWhatItPresentsOverItsTop)
{
    const auto navigation = UILayer::Create<LoadingNavigation>("Navigation");
    const auto root = Screen("Root"), alert = Screen("Alert");
    navigation->InitWithRootViewController(root);
    // The view counts as loaded although neither hook ran, so a class derived from the navigation
    // controller should not put its set-up in those hooks.
    EXPECT_TRUE(navigation->IsViewLoaded());
    EXPECT_EQ(navigation->ContentView->GetTransform()->Parent(), navigation->View()->GetTransform());
    EXPECT_THAT(Calls, ElementsAre("Root will appear animated", "Root did appear animated"))
        << "neither load hook of its own";

    navigation->PresentViewController(alert, false);
    RunSeconds(0.5);
    // The three answers differ on purpose: the visible screen includes one that is presented over
    // the stack, whereas the top and the root look only at the stack, which here holds a single
    // screen.
    EXPECT_EQ(navigation->VisibleViewController(), alert);
    EXPECT_EQ(navigation->TopViewController(), root);
    EXPECT_EQ(navigation->RootViewController(), root);
}

TEST_F(ViewKitExtras, AnAnimatorFunctionTakesThePlaceOfTheDelegateObjectAndADelegateSetLaterDropsIt)
{
    struct Counting : UINavigationControllerDelegate {
        int Shown = 0;
        bool WhileCurrent = false;
        void DidShowViewController(const Handle<UINavigationController>& navigation, const Handle<UIViewController>&,
                                   bool) override
        {
            ++Shown;
            // Notes whether the transition's context was still there at the time of the call. The
            // test also checks that it has gone once the transition is over, which fixes the
            // order: tell the delegate, then clear the context.
            WhileCurrent = navigation->CurrentAnimationContext() != nullptr;
        }
    };
    const auto navigation = UINavigationController::Create()->InitWithRootViewController(Screen("A"));
    // Kept in a local so that its counter can still be read after the navigation controller has
    // dropped it.
    const auto object = New<Counting>();
    navigation->Delegate = object;
    std::vector<UINavigationControllerOperation> asked;
    // Installing the function puts a new delegate in place of the current object, which then hears
    // nothing more. Returning an empty animator leaves the choice to the controller, so the push
    // and the pop still work.
    navigation->SetAnimationControllerForOperation([&](UINavigationControllerOperation operation) {
        asked.push_back(operation);
        return TransitionAnimator();
    });
    EXPECT_NE(navigation->Delegate, object);
    navigation->PushViewController(Screen("B"), true);
    RunSeconds(0.5);
    navigation->PopViewController(true);
    RunSeconds(0.5);
    EXPECT_THAT(asked, ElementsAre(UINavigationControllerOperation::Push, UINavigationControllerOperation::Pop));
    EXPECT_EQ(object->Shown, 0) << "the object set before was dropped";
    EXPECT_THAT(navigation->ViewControllers(), testing::SizeIs(1)) << "none chose the default animators";

    // Whichever is set last wins. The function stays at the two operations it was asked for
    // earlier, and the object now hears of its first shown screen.
    navigation->Delegate = object;
    navigation->PushViewController(Screen("C"), true);
    RunSeconds(0.5);
    EXPECT_EQ(asked.size(), 2u) << "the function went with its delegate";
    EXPECT_EQ(object->Shown, 1);
    EXPECT_TRUE(object->WhileCurrent) << "the transition ends only after the delegate has heard of it";
    EXPECT_FALSE(navigation->CurrentAnimationContext());
}

TEST_F(ViewKitExtras, APopoverShowsOnceWhereItIsAskedAndWaitsAtTheTopOfTheSceneWhenDismissed)
{
    const auto first = UIView::Create("First"), second = UIView::Create("Second");
    const auto content = Screen("Content");
    // Takes the content's object under the popover's own and hides its view, so the content does
    // not show up before the first presentation.
    const auto popover = UIPopoverController::Create()->InitWithContentViewController(content);
    EXPECT_TRUE(content->View()->Hidden()) << "hidden until the popover shows";
    EXPECT_EQ(content->GetTransform()->Parent(), popover->GetTransform());

    popover->PresentFromTransform(first, false);
    // Looked up by name because the popover does not hand out its view here. Holding the transform
    // lets the later checks prove that the same view is reused.
    const auto view = Scene::Find("UIPopoverView")->GetTransform();
    EXPECT_EQ(view->Parent(), first->GetTransform());
    // While the popover shows, another request is ignored and does not move it. It has to be
    // dismissed first, as is done before the second target is tried again below.
    popover->PresentFromTransform(second, false);
    EXPECT_EQ(view->Parent(), first->GetTransform()) << "a second presentation leaves the first";

    popover->Dismiss();
    // The dismissed view has no parent, so it no longer depends on the view it was shown from and
    // would survive that view's destruction. It is also inactive, which keeps it out of sight
    // until the next presentation.
    EXPECT_FALSE(view->Parent());
    EXPECT_FALSE(view->GetObject()->IsActiveSelf());
    EXPECT_FALSE(popover->IsPopoverVisible());
    popover->PresentFromTransform(second, true);
    EXPECT_EQ(view->Parent(), second->GetTransform());
    EXPECT_TRUE(popover->IsPopoverVisible());
    EXPECT_EQ(Scene::Find("UIPopoverView")->GetTransform(), view) << "made once";
}

TEST_F(ViewKitExtras, ANavigationBarShowsItsTopItemAndLogsWhatItCannotDo)
{
    const auto bar = UILayer::Create<UINavigationBar>("Bar");
    // The title serves both as the item's title and as the name of its view's object, which is
    // what lets the next helper find views by title.
    const auto item = [&](const std::string& title) {
        auto made = New<UINavigationItem>();
        made->Title = title;
        made->SetItemView(UILayer::Create<UINavigationItemView>(title));
        return made;
    };
    // Lists which of the three known views are active, in the fixed order Home, Shop, Hats and not
    // in stack order. A title is left out both when its view is not under the bar and when it is
    // there but inactive.
    const auto shown = [&] {
        std::vector<std::string> titles;
        for (const auto& each : {"Home", "Shop", "Hats"})
            if (const auto view = bar->GetTransform()->FindDescendant(each);
                view && view->GetObject()->IsActiveInHierarchy())
                titles.emplace_back(each);
        return titles;
    };
    const auto home = item("Home"), shop = item("Shop"), hats = item("Hats");
    bar->SetItems({home});
    EXPECT_THAT(shown(), ElementsAre("Home"));
    EXPECT_EQ(home->ItemView()->NavigationBar(), bar);
    bar->PushNavigationItem(shop, true);
    bar->PushNavigationItem(hats, false);
    EXPECT_EQ(bar->TopItem, hats);
    EXPECT_THAT(shown(), ElementsAre("Hats"));

    bar->PopNavigationItem(true);
    EXPECT_THAT(shown(), ElementsAre("Shop"));
    // The item is already on the stack. The bar logs this and goes on, giving Home, Shop, Shop, so
    // the message is a notice and not a refusal.
    bar->PushNavigationItem(shop, false);
    EXPECT_THAT(Faults::Take(), ElementsAre(testing::HasSubstr("Cannot push navigation item \"Shop\" more than once")));
    EXPECT_THAT(bar->Items(), ElementsAre(home, shop, shop)) << "pushed all the same";

    // Removes everything above the first item in one step, including the doubled Shop. A further
    // pop then leaves that first item alone, as with the root of a navigation stack.
    bar->PopToRootNavigationItem(false);
    EXPECT_THAT(bar->Items(), ElementsAre(home));
    EXPECT_THAT(shown(), ElementsAre("Home"));
    bar->PopNavigationItem(false);
    EXPECT_THAT(bar->Items(), ElementsAre(home)) << "the first item stays";

    // Hats was popped earlier, so the search for it runs through the whole stack and leaves it
    // empty, while the view of Hats is shown all the same. The list of items and the view on
    // display can therefore disagree.
    bar->PopToNavigationItem(hats, false);
    EXPECT_THAT(Faults::Take(),
                ElementsAre(testing::HasSubstr("Cannot pop from navigation item \"Hats\" that isn't in stack")));
    EXPECT_THAT(bar->Items(), IsEmpty());
    EXPECT_THAT(shown(), ElementsAre("Hats"));
    bar->PushNavigationItem(hats, true);
    EXPECT_THAT(shown(), ElementsAre("Hats")) << "slid in over itself";
    // A null item is accepted and means showing nothing: the view of Hats is hidden and `TopItem`
    // becomes empty.
    bar->PushNavigationItem(nullptr, true);
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_FALSE(bar->TopItem);
}

TEST_F(ViewKitExtras, AnImageViewShowsTheDefaultPictureThenTheDownloadedOneOrTheErrorPicture)
{
    // Declared before the server that reads from it, so on leaving the test the server is
    // destroyed first and its files exist for as long as it runs.
    const TemporaryFolder server;
    Directory::Create(Path::Join(server.Path(), "Looks"));
    File::WriteAllText(Path::Join(server.Path(), "Looks/7.png"), PngOf(5, 4));
    LocalBackend::Server backend(0, server.Path(), server.Path());
    SetBackend(backend.Url());
    AddResource("Pictures/Waiting.png", PngOf(2, 2));
    AddResource("Pictures/Broken.png", PngOf(3, 3));

    const auto view = UILayer::Create<BnxImageView>("Image");
    int changes = 0;
    // The helper has to exist before the paths and the URL are set; the next test shows that a
    // view without one ignores its URL. The callback counts each change of picture.
    view->InitializeImageHelper([&] { ++changes; });
    view->SetDefaultImagePath("Pictures/Waiting.png");
    view->SetErrorImagePath("Pictures/Broken.png");
    EXPECT_EQ(view->DefaultImagePath(), "Pictures/Waiting.png");
    view->SetImageUrl("content/Looks/7.png");
    EXPECT_EQ(view->ImageUrl(), "content/Looks/7.png");
    ASSERT_TRUE(view->MainTexture());
    EXPECT_EQ(view->MainTexture()->Width(), 2) << "the default while it comes";
    // The picture comes over a real connection, so the wait uses real time. The view may have no
    // texture for a moment, which is why the handle is tested before the width, 5, is read.
    ASSERT_TRUE(AwaitInRealTime([&] { return view->MainTexture() && view->MainTexture()->Width() == 5; }));
    // One change for the default picture and one for the downloaded one.
    EXPECT_EQ(changes, 2);
    const Handle<Texture> downloaded = view->MainTexture();

    // No such file exists on the server, so the download fails and the view must end with the
    // error picture, known by its width of 3.
    view->SetImageUrl("content/Looks/8.png");
    ASSERT_TRUE(AwaitInRealTime([&] { return view->MainTexture() && view->MainTexture()->Width() == 3; }));
    // Takes out what the failed download reported, so that it does not remain among the recorded
    // faults.
    Faults::Take();
    RunFrames();
    EXPECT_FALSE(downloaded) << "the helper let go of the picture it no longer shows";

    // A wrapper serves a widget of any kind, reached afresh at each picture.
    Handle<Ui::Picture> target = UILayer::Create<Ui::Picture>("Other");
    // The function captures the variable by reference, so assigning to `target` later changes what
    // the wrapper reaches without the wrapper being told.
    const auto wrapper = New<BnxImageViewWrapper>([&] { return target; });
    wrapper->SetDefaultImagePath("Pictures/Waiting.png");
    wrapper->SetImageUrl("content/Looks/7.png");
    ASSERT_TRUE(AwaitInRealTime([&] { return target->MainTexture() && target->MainTexture()->Width() == 5; }));
    // From here the wrapper finds no widget. Clearing its URL and disposing it must both cope with
    // the empty handle, and a second disposal must do no harm.
    target = {};
    wrapper->SetImageUrl("");
    wrapper->Dispose();
    wrapper->Dispose();

    Destroy(view->GetObject());
    RunFrames();
}

TEST_F(ViewKitExtras, WithoutAnImageHelperAViewStaysAsItIsAndAWrapperCannotBeMade)
{
    // Replaces the registered helper with null, so the views and wrappers made below find none.
    ServiceContainer::Register<IImageHelper>(nullptr);
    const auto view = UILayer::Create<BnxImageView>("Image");
    view->InitializeImageHelper();
    view->SetImageUrl("content/Looks/7.png");
    EXPECT_EQ(view->ImageUrl(), "");
    EXPECT_FALSE(view->MainTexture());
    const auto traced = Faults::Take();
    // The message is given once per process, so it may have been used up before this test runs.
    // The expectation allows zero or one to stay independent of test order.
    ASSERT_THAT(traced, testing::SizeIs(testing::Le(1u))) << "said once in the process at most";
    // The view tolerates a missing helper and stays empty, but the wrapper throws from its
    // constructor, so callers never hold one that cannot load pictures.
    EXPECT_THROW(New<BnxImageViewWrapper>([] { return Handle<Ui::Picture>(); }), Error);
}

TEST_F(ViewKitExtras, TheOneModalPresenterRefusesASecondScreenWhileItsModalShows)
{
    using Corvane::Bindwell::Vantor::Views::IBnxVantorView;
    const auto presenter = New<OneModalPresenter>();
    const auto root = IBnxVantorView::CreateViewControllerFor<PageViewModel>({"Root"});
    // The first ordinary screen becomes the root of the presenter's own navigation controller,
    // which is why that controller is examined right afterwards.
    presenter->ShowView(root);
    Settle();
    EXPECT_EQ(presenter->CurrentTopViewController(), root);
    EXPECT_EQ(presenter->MasterNavigationController()->Name(), "UINavigationController - Master");

    const auto dialog = IBnxVantorView::CreateViewControllerFor<DialogViewModel>({"Dialog"});
    // The view model derives from the ordinary page's, yet its screen is shown as a modal and does
    // not join the navigation stack. Its name gets the suffix " - Modal".
    presenter->ShowView(dialog);
    Settle();
    EXPECT_EQ(presenter->CurrentModalViewController(), dialog);
    EXPECT_TRUE(dialog->Name().ends_with(" - Modal"));

    // Tries both ways to break the rule of one modal: another dialog and an ordinary page. They
    // are refused with different messages, and the first dialog remains shown after both.
    for (const auto& [screen, refusal] :
         {std::pair{IBnxVantorView::CreateViewControllerFor<DialogViewModel>({"Second"}),
                    "Only one modal view controller at a time supported"},
          std::pair{IBnxVantorView::CreateViewControllerFor<PageViewModel>({"Page"}),
                    "Unable to show view - modal view is showing"}}) {
        try {
            presenter->ShowView(screen);
            ADD_FAILURE() << "shown over the modal: " << refusal;
        } catch (const StateError& error) {
            EXPECT_STREQ(error.what(), refusal);
        }
        // Destruction takes effect as frames run, so the handle is tested only after that. A
        // caller must not go on using a screen that the presenter has refused.
        RunFrames();
        EXPECT_FALSE(screen) << "the refused screen is destroyed";
    }

    // The root's view model does not belong to the modal, so the request is not taken as one to
    // close whatever is in front. The line after it takes out any faults this raised.
    presenter->Close(root.As<IBnxVantorView>()->UntypedViewModel());
    Faults::Take();
    Settle();
    EXPECT_EQ(presenter->CurrentModalViewController(), dialog) << "a close for another view model closes nothing";

    presenter->Close(dialog.As<IBnxVantorView>()->UntypedViewModel());
    Settle();
    EXPECT_FALSE(presenter->CurrentModalViewController());
    EXPECT_FALSE(dialog);
    EXPECT_EQ(presenter->CurrentTopViewController(), root);
    // Reports a modal that left by itself when none is shown any more. The call has to return
    // without throwing; what it logs is taken out and not checked.
    presenter->NativeModalViewControllerDisappearedOnItsOwn();
    Faults::Take();
}
