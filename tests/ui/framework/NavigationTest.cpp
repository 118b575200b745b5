/*
 * Shows, stacks and closes screens through their view models and checks which one is visible, what
 * takes a touch and in which order the screens report. A test asks for a screen by view model,
 * runs frames or settles until the transition has ended, then compares the events taken since the
 * last TakeEvents, which empties the list. Pushed pages, modal dialogs over a shared shield, tabs
 * and popovers are covered, as are touches that arrive around a change of screen, failing shows,
 * shutdown, leaks and requests from another thread.
 */
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/script/TargetQuery.h"
#include "kits/binding/BindingTrace.h"
#include "kits/binding/PresentationHint.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/presenters/library/BaseViewPresenter.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/viewkit/UIPopoverController.h"
#include "ui/framework/viewkit/UIShieldView.h"
#include "ui/framework/viewkit/UITabBarController.h"
#include "ui/framework/views/IBnxVantorView.h"

#include <thread>

using testing::ElementsAre;
using testing::IsEmpty;
using namespace ViewKit;

namespace {

class NavigationTest : public FrameworkTest {
protected:
    /// What the screens of an earlier test in this process reported as they were disposed is not this test's.
    NavigationTest() { TakeEvents(); }

    // Drops the root's own events, so the lists that tests compare begin with what they do next.
    Ptr<PageViewModel> ShowRoot()
    {
        const auto root = Show<PageViewModel>({"Root"});
        TakeEvents();
        return root;
    }
    /// Long enough for a whole transition.
    void RunLongFrame()
    {
        // A transition takes 0.26 s, so advancing the clock by 0.3 s lets the single frame after
        // it finish one.
        Clock::Advance(TimeSpan::FromSeconds(0.3));
        RunFrames(1);
    }
    // The shield is reached through a static call: one serves all the controllers, so it must stay
    // up until the last modal screen has gone.
    static bool IsShieldUp() { return UIViewController::ShieldView()->GetObject()->IsActiveInHierarchy(); }
    /// Whether the target takes a touch once the moment has passed in which a touch was aimed at a screen that went
    /// by itself.
    bool CanTapInAMoment(const std::string& target)
    {
        return RunUntil([&] { return CanTap(target); }, 1);
    }
};

// The same fixture under a suite name of its own, so a test filter can choose the threaded test
// apart from the rest.
class NavigationThreads : public NavigationTest {};

}

TEST_F(NavigationTest, APushedScreenClosesByItsButtonAndReportsWhenDisposed)
{
    const auto root = ShowRoot();
    std::string result;
    const auto page = Show<PageViewModel>({"A"}, [&](const Value& value) { result = value.ToString(); });
    EXPECT_THAT(TakeEvents(), ElementsAre("A init", "Root hidden", "A shown"));
    EXPECT_TRUE(IsVisible("\"A\""));
    EXPECT_FALSE(IsVisible("\"Root\""));

    Tap("CloseButton");
    // The result is delivered when the screen is disposed, not when the button is tapped, so
    // nothing has arrived yet.
    EXPECT_EQ(result, "");
    Settle();
    EXPECT_THAT(TakeEvents(), ElementsAre("A hidden", "Root shown", "A disposed"));
    EXPECT_EQ(result, "A");
    EXPECT_TRUE(IsVisible("\"Root\""));

    Show<DialogViewModel>({"Dialog"});
    // The test's pointer still keeps the page's view model alive after its screen has gone. A late
    // close through it must not fall on the dialog that is now on top.
    page->DoClose();
    Settle();
    EXPECT_TRUE(IsVisible("\"Dialog\"")) << "a close for a released view model is dropped";
}

TEST_F(NavigationTest, InputIsOffExactlyWhileATransitionRuns)
{
    ShowRoot();
    ViewModelBase::ShowViewModel<PageViewModel>({"A"});
    int frames = 0;
    // Counts the frames after which input is still off. At 30 frames a second 0.26 s is 7.8
    // frames, so frames one to seven count and the eighth ends the loop; the limit of 100 stops a
    // transition that never ends.
    for (RunFrames(1); !IsInputOn() && frames < 100; RunFrames(1))
        ++frames;
    EXPECT_EQ(frames, 7) << "0.26 s at 30 frames a second end in the eighth";
    EXPECT_THAT(TakeEvents(), ElementsAre("A init", "Root hidden", "A shown"));
}

TEST_F(NavigationTest, ModalScreensStackOverAShield)
{
    const auto root = ShowRoot();
    const auto first = Show<DialogViewModel>({"First"});
    Shot("modal");
    const auto navigations = Scene::FindAll<UINavigationController>();
    EXPECT_EQ(std::ranges::count_if(navigations,
                                    [](const auto& navigation) { return navigation->Name().ends_with(" - Modal"); }),
              1)
        << "the modal screens stand in a navigation of their own";
    EXPECT_TRUE(IsVisible("\"Root\""));
    // The root can still be seen around the dialog, yet the shield keeps touches from it.
    EXPECT_FALSE(CanTap("CountButton"));
    Show<DialogViewModel>({"Second"});
    EXPECT_FALSE(CanTap("\"First\""));

    Tap("DoneButton");
    Settle();
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), first);
    EXPECT_FALSE(CanTap("CountButton"));
    Tap("DoneButton");
    Settle();
    Tap("CountButton");

    // One tap of CountButton adds 2 to the count, which the later tests rely on too.
    EXPECT_EQ(root->Count, 2);
    EXPECT_FALSE(IsShieldUp());
    // The root reports neither hidden nor shown here: modal screens only hide and show one
    // another, and the page beneath counts as shown throughout.
    EXPECT_THAT(TakeEvents(),
                ElementsAre("First init", "First shown", "Second init", "First hidden", "Second shown", "Second hidden",
                            "First shown", "Second disposed", "First hidden", "First disposed"));
}

TEST_F(NavigationTest, AModalStackSlidesUpFromBelowAndSoDoesEachScreenOnItWhateverTheirStyle)
{
    ShowRoot();
    const float screen = UILayer::Size().Y;
    const auto dialogs = [] {
        std::vector<Handle<UIViewController>> found;
        for (const auto& controller : Scene::FindAll<UIViewController>()) {
            if (dynamic_cast<IBnxModalVantorView*>(controller.Get()))
                found.push_back(controller);
        }
        return found;
    };
    for (const std::string title : {"First", "Second"}) {
        SCOPED_TRACE(title);
        // Taken before the show, so that the new dialog can be told from those already open.
        const auto before = dialogs();
        // Asked for without the fixture's Show, so that the frames of the slide are run and
        // measured here one by one.
        ViewModelBase::ShowViewModel<DialogViewModel>({title});
        // These start at the resting values, position 0 and scale 1, so they change only if a
        // frame shows the screen lower or smaller than at rest.
        float lowest = 0, navigationLowest = 0, smallest = 1;
        Handle<UIViewController> dialog;
        // Thirty frames are a second, well over the 0.26 s of a transition, so the dialog must be
        // at rest when its position is compared with zero below.
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(1);
            for (const auto& found : dialogs()) {
                if (std::ranges::count(before, found) == 0)
                    dialog = found;
            }
            if (!dialog)
                continue;
            // Positions are relative to the parent, so the dialog's slide and that of the
            // navigation around it are measured separately.
            lowest = std::min(lowest, dialog->View()->GetTransform()->LocalPosition().Y);
            smallest = std::min(smallest, dialog->View()->GetTransform()->LocalScale().X);
            navigationLowest =
                std::min(navigationLowest, dialog->ParentViewController()->View()->GetTransform()->LocalPosition().Y);
        }
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->ModalTransitionStyle, UIModalTransitionStyle::Pop);
        // Seen first a little way into their slides, from two screens and one screen below.
        EXPECT_LT(lowest, -1.5f * screen);
        EXPECT_EQ(smallest, 1) << "a dialog's style pops nothing in its modal stack";
        if (title == "First")
            EXPECT_LT(navigationLowest, -0.75f * screen) << "the stack comes in from below";
        else
            EXPECT_EQ(navigationLowest, 0) << "the stack comes in once";
        EXPECT_EQ(dialog->View()->GetTransform()->LocalPosition(), Vector3::Zero);
    }
    EXPECT_TRUE(CanTap("DoneButton"));
}

TEST_F(NavigationTest, AModalScreenThatAsksToCloseUnderOthersGoesAloneAndATabsScreenGoesWithTheModalsOverIt)
{
    const auto root = ShowRoot();
    const auto below = Show<DialogViewModel>({"Below"});
    const auto tip = Show<DialogViewModel>({"Tip"});
    Show<DialogViewModel>({"Panel"});
    Show<DialogViewModel>({"Over"});
    TakeEvents();
    // Tip was already hidden under Panel, so its disposal is the only event: nothing else is
    // hidden or shown.
    tip->DoClose();
    Settle();
    EXPECT_THAT(TakeEvents(), ElementsAre("Tip disposed")) << "a tip timing out under a panel takes nothing with it";
    EXPECT_TRUE(CanTap("DoneButton@Over"));
    below->DoClose();
    Settle();
    EXPECT_THAT(TakeEvents(), ElementsAre("Below disposed")) << "nor does the first of the modal screens";
    Tap("DoneButton");
    Settle();
    EXPECT_TRUE(CanTap("DoneButton@Panel")) << "the one under the top shows again once the top closes";
    Tap("DoneButton");
    Settle();
    // Compared as a superset because the hidden and shown events of the two closes are in the list
    // too.
    EXPECT_THAT(TakeEvents(), testing::IsSupersetOf({"Over disposed", "Panel disposed"}));
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), root);
    EXPECT_FALSE(IsShieldUp());
    EXPECT_TRUE(CanTap("CountButton"));

    const auto page = Show<PageViewModel>({"Page"});
    Show<DialogViewModel>({"Store"});
    TakeEvents();
    // Page is an ordinary screen with Store standing over it, so closing it takes Store along,
    // unlike a close within the modal stack.
    page->DoClose();
    Settle();
    EXPECT_THAT(TakeEvents(), testing::IsSupersetOf({"Store disposed", "Page disposed"}));
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), root);
    EXPECT_FALSE(IsShieldUp());
    // This close came from code and not from a tap, so the page takes touches only after a moment.
    // After the Done taps above it took them at once.
    EXPECT_TRUE(CanTapInAMoment("CountButton"));
}

TEST_F(NavigationTest, AModalClosedWhileItIsStillComingInGoesAway)
{
    const auto root = ShowRoot();
    ViewModelBase::ShowViewModel<DialogViewModel>({"Brief"});
    // Two frames of about eight, so the close arrives while the dialog is still sliding in.
    RunFrames(2);
    BaseViewModel::GetVisibleViewModel().As<BaseViewModel>()->DoClose();
    Settle();

    EXPECT_EQ(TakeEvents().back(), "Brief disposed");
    EXPECT_FALSE(IsShieldUp());
    EXPECT_TRUE(CanTapInAMoment("CountButton"));
}

TEST_F(NavigationTest, APressReachesOnlyWhatTheFramesBeforeItShowedThere)
{
    // The mouse goes down while the player looks at the last frame drawn and is read in the next: whatever came or
    // went under the pointer in between takes nothing, and a release never clicks what did not take the press. The
    // gift is a button that times out or pops up on its own over the page.
    const auto root = ShowRoot();
    // The script's own target search gives the button's area, so the raw mouse events below land
    // where a scripted tap would.
    const ScriptTarget button = TargetQuery(ScriptLine::Parse("tap CountButton").Arguments.at(0)).Matches().at(0);
    const Vector2 count = button.Area.Center();
    // Placed two levels above the button and filling that area, the gift covers CountButton
    // whenever it is active.
    const Handle<SceneObject> gift = Spawn(R"(<Box anchor="fill"><Button id="Gift" size="fill"/></Box>)",
                                           button.Owner->GetTransform()->Parent()->Parent());
    int gifts = 0;
    gift->GetTransform()->FindDescendant("Gift")->GetComponent<Ui::Button>()->Clicked.Add([&] { ++gifts; });
    gift->SetActive(false);
    RunFrames(2);
    const auto closeDialog = [this] {
        BaseViewModel::GetVisibleViewModel().As<BaseViewModel>()->DoClose();
        Settle();
    };
    // An empty function means that the case does nothing at that point; the loop tests for it
    // before calling.
    const struct {
        const char* what;
        std::function<void()> beforePress, beforeRelease;
    } cases[] = {
        {"a popup whose close ended in the frame before the press",
         [this] {
             Show<DialogViewModel>({"Closing"})->DoClose();
             // Stops at the first frame with input on again, so the press follows directly on the
             // frame that ended the close.
             do
                 RunFrames(1);
             while (!IsInputOn());
         },
         {}},
        {"a gift that timed out as the press came",
         [&] { gift->SetActive(true), RunFrames(2), gift->SetActive(false); },
         {}},
        {"a gift that popped up as the press came", [&] { gift->SetActive(true); }, {}},
        {"a popup pressed, then closed before the release", [this] { Show<DialogViewModel>({"Pressed"}); },
         closeDialog},
        {"a gift that popped up over the page between press and release",
         {},
         [&] {
             // The press lands on CountButton and the release on the gift, so neither may count a
             // click.
             gift->SetActive(true);
             RunFrames(2);
         }},
    };
    for (const auto& [what, beforePress, beforeRelease] : cases) {
        root->Count = gifts = 0;
        if (beforePress)
            beforePress();
        // Move and press are posted together and read in the same frame, leaving no frame in
        // between in which the page could settle under the pointer.
        Input::Post(InputEvent::MouseMove{count});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(1);
        if (beforeRelease)
            beforeRelease();
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(1);
        // The sum is zero only if neither button was clicked, whichever of them lay under the
        // pointer.
        EXPECT_EQ(root->Count + gifts, 0) << what;
        // Puts the page back as it was and lets it stand still for two frames, so that one case
        // cannot hold back the press of the next.
        gift->SetActive(false);
        Settle();
        RunFrames(2);
    }
    root->Count = 0;
    // Shows that the zeros above came from the timing and not from a button that never works.
    Tap("CountButton");
    EXPECT_EQ(root->Count, 2) << "once the page has held still, it takes the press";
    TakeEvents();
}

TEST_F(NavigationTest, AScreenIsLeavingFromItsCloseUntilItHasGone)
{
    // What the back key asks before it closes anything: a second press as a popup is seen going waits for it.
    ShowRoot();
    ViewModelBase::ShowViewModel<DialogViewModel>({"Coming"});
    RunFrames(2);
    // Two frames into its transition the dialog is still moving, but only screens on their way out
    // count as leaving.
    EXPECT_FALSE(UIViewController::IsAnyScreenLeaving()) << "one coming in is the top, and the key may close it";
    Settle();
    // The popup that came is dismissed, then a page pushed over the root pops.
    for (const auto& show : std::initializer_list<std::function<Ptr<BaseViewModel>()>>{
             [] { return BaseViewModel::GetVisibleViewModel().As<BaseViewModel>(); },
             [this] { return Show<PageViewModel>({"Pushed"}); }}) {
        // The screen is fetched or pushed only when its turn comes, so the page is not shown until
        // the popup has gone.
        show()->DoClose();
        RunFrames(2);
        EXPECT_TRUE(UIViewController::IsAnyScreenLeaving());
        Settle();
        EXPECT_FALSE(UIViewController::IsAnyScreenLeaving());
    }
    TakeEvents();
}

TEST_F(NavigationTest, ATouchAimedAtAPopupThatWentByItselfIsSpentOnItsPlace)
{
    // A popup that closes by itself as the player reaches for it, as the Unlocked! popup two seconds after a design:
    // the touch comes down a moment after it has gone, aimed at it, and the page that it uncovered does not take it.
    // Where the player's own tap closed it, the next touch is meant for the page and goes through at once.
    const auto root = ShowRoot();
    const Vector2 count =
        TargetQuery(ScriptLine::Parse("tap CountButton").Arguments.at(0)).Matches().at(0).Area.Center();
    // A bare press by mouse events, without the waiting that a scripted Tap does for its target.
    const auto press = [&] {
        Input::Post(InputEvent::MouseMove{count});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(1);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(1);
    };
    const auto closeEnds = [this] {
        do
            RunFrames(1);
        while (!IsInputOn());
        // Past the two frames that any change under the pointer holds a press back.
        RunFrames(3);
    };
    // The field counted says whether the first press after the close should reach the page: 1 if
    // so, 0 if it is spent.
    const struct {
        const char* what;
        std::function<void()> close;
        int counted;
    } cases[] = {
        {"a popup that closed by itself", [] { BaseViewModel::GetVisibleViewModel().As<BaseViewModel>()->DoClose(); },
         0},
        {"a popup that the player's tap closed", [this] { Tap("DoneButton"); }, 1},
    };
    for (const auto& [what, close, counted] : cases) {
        root->Count = 0;
        Show<DialogViewModel>({"Popup"});
        close();
        closeEnds();
        press();
        // A press that gets through adds 2. Closed by itself, the popup leaves 0 now and 2 after
        // the second press; closed by a tap, it leaves 2 and then 4.
        EXPECT_EQ(root->Count, counted * 2) << what;
        // The hold outlasts the three frames that closeEnds adds, but must be over half a second
        // later.
        RunSeconds(0.5);
        press();
        EXPECT_EQ(root->Count, counted * 2 + 2) << what << ", and a moment later";
    }
    root->Count = 0;
    Show<DialogViewModel>({"Popup"})->DoClose();
    closeEnds();
    Tap("CountButton");
    EXPECT_EQ(root->Count, 2) << "a script's tap waits for the moment to pass";
    TakeEvents();
}

TEST_F(NavigationTest, ACloseInsideInitWaitsForTheShowAndClosesThatScreenOnly)
{
    ShowRoot();
    const auto below = Show<DialogViewModel>({"Below"});
    bool reported = false;
    // The function runs during the view model's init, before the screen is up. Were the close
    // carried out at once, the top screen would still be Below, and that would be the one to go.
    Show<DialogViewModel>({"Shy", [](BaseViewModel& self) { self.DoClose(); }}, [&](const Value&) { reported = true; });

    EXPECT_TRUE(reported);
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), below);
    // Below is still in working order: one tap closes it, and the shield goes with it as the last
    // modal screen.
    Tap("DoneButton");
    Settle();
    EXPECT_FALSE(IsShieldUp());
}

TEST_F(NavigationTest, AModalOpenedAsAnotherClosesKeepsTheShield)
{
    ShowRoot();
    // First is still on its way out when Second is asked for, so the end of that close must not
    // lower the shield that Second needs.
    Show<DialogViewModel>({"First"})->DoClose();
    // Third is requested from Second's result callback, while Second is being disposed, which is
    // the same handover from within a close.
    Show<DialogViewModel>({"Second"}, [](const Value&) { ViewModelBase::ShowViewModel<DialogViewModel>({"Third"}); });
    EXPECT_FALSE(CanTap("CountButton"));

    Tap("DoneButton");
    Settle();
    EXPECT_TRUE(IsVisible("\"Third\""));
    EXPECT_FALSE(CanTap("CountButton"));
}

TEST_F(NavigationTest, AnOrdinaryScreenDismissesEveryModal)
{
    ShowRoot();
    Show<DialogViewModel>({"First"});
    Show<DialogViewModel>({"Second"});
    // Page lands on the root's stack, where the dialogs would cover it, so both are disposed and
    // the shield comes down.
    Show<PageViewModel>({"Page"});

    EXPECT_THAT(TakeEvents(), testing::IsSupersetOf({"First disposed", "Second disposed", "Page shown"}));
    EXPECT_TRUE(CanTapInAMoment("CountButton"));
}

TEST_F(NavigationTest, ClearingTakesTheStackButNotTheScreensOfTheWorld)
{
    const auto root = ShowRoot();
    ViewModelBase::ShowViewModel<SceneryViewModel>();
    Settle();
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), root) << "a screen of the world goes on no stack";
    // Clear does not empty the screen at once: Root is disposed only after Menu has been shown, as
    // the order of events below proves.
    ViewModelBase::Clear();
    Show<PageViewModel>({"Menu"});

    EXPECT_THAT(TakeEvents(), ElementsAre("Menu init", "Menu shown", "Root disposed"));
    // The scenery stands on no stack, so the clearing passes it by.
    EXPECT_TRUE(Scene::Find("TestSceneryView(Clone)"));
    EXPECT_TRUE(CanTap("CountButton"));
}

TEST_F(NavigationTest, ScreensGoIntoTheSelectedTabAndACloseLeavesIt)
{
    Show<TabsViewModel>();
    const auto tabs = Scene::FindFirst<UITabBarController>();
    int announcements = 0;
    tabs->ViewControllerSelected().Add([&](const auto&) { ++announcements; });
    // Two selections with no frame between them; the second wins and only its screen is visible
    // after settling.
    tabs->SetSelectedIndex(0);
    tabs->SetSelectedIndex(1);
    Settle();
    EXPECT_TRUE(IsVisible("\"Two\""));
    EXPECT_FALSE(IsVisible("\"One\""));

    Show<PageViewModel>({"Detail"});
    TakeEvents();
    // Closing the detail does not uncover Two. It leaves the tab altogether, so the selection
    // becomes -1 and no title remains on screen.
    Tap("CloseButton");
    Settle();
    EXPECT_EQ(tabs->SelectedIndex(), -1);
    EXPECT_THAT(TakeEvents(), ElementsAre("Two hidden", "Detail hidden", "Detail disposed"));
    EXPECT_FALSE(IsVisible("TitleLabel"));

    tabs->SetSelectedIndex(1);
    Settle();
    EXPECT_TRUE(CanTap("CountButton@Two"));
    // Four changes of selection were announced: to 0, to 1, to none by the close, and to 1 again.
    EXPECT_EQ(announcements, 4);
    // A controller that belongs to none of the tabs is refused with an exception.
    EXPECT_THROW(tabs->SetSelectedViewController(UIViewController::Create()), ArgumentError);
}

TEST_F(NavigationTest, APopoverPopsInAndAsksBeforeItGoes)
{
    ShowRoot();
    const auto anchor = Scene::Find("View (PageView(Clone))")->GetComponent<UIView>();
    const auto content =
        Corvane::Bindwell::Vantor::Views::IBnxVantorView::CreateViewControllerFor<DialogViewModel>({"Hint"});
    const auto popover = UIPopoverController::Create()->InitWithContentViewController(content);
    popover->PresentFromTransform(anchor, true);
    // Read before any frame has run, so the popover cannot flash at full size ahead of its
    // animation.
    EXPECT_EQ(Scene::Find("UIPopoverView")->GetTransform()->LocalScale(), Vector3(0.05f, 0.05f, 1))
        << "small from the call on";
    RunFrames(1);
    EXPECT_FALSE(IsInputOn());
    Settle();
    EXPECT_TRUE(CanTap("DoneButton"));

    int asked = 0;
    popover->SetShouldDismiss([&](const Handle<UIPopoverController>& asking) {
        EXPECT_EQ(asking, popover);
        // The first question makes asked 1 and is refused; the second makes it 2 and is granted.
        return ++asked > 1;
    });
    int dismissed = 0;
    popover->DidDismiss().Add([&](const Handle<UIPopoverController>&) { ++dismissed; });
    popover->Dismiss();
    EXPECT_TRUE(popover->IsPopoverVisible());
    EXPECT_EQ(dismissed, 0);
    popover->Dismiss();
    EXPECT_EQ(asked, 2) << "a refusal does not stop the next dismissal from asking";
    // The signal comes from within Dismiss; the view is checked only after one more frame.
    EXPECT_EQ(dismissed, 1);
    RunFrames(1);
    EXPECT_FALSE(IsVisible("\"Hint\""));

    // A delegate object of its own stands in for the condition and the signal.
    struct Refusing final : UIPopoverControllerDelegate {
        int Dismissed = 0;
        bool ShouldDismiss(const Handle<UIPopoverController>&) override { return false; }
        void DidDismiss(const Handle<UIPopoverController>&) override { ++Dismissed; }
    };
    popover->PresentFromTransform(anchor, false);
    const auto refusing = New<Refusing>();
    // Replaces the delegate that held the condition and the signal set above, so from here on only
    // the new object is asked.
    popover->Delegate = refusing;
    popover->Dismiss();
    EXPECT_TRUE(popover->IsPopoverVisible());
    // Reading the condition puts a delegate without one in place of the object. The next Dismiss
    // therefore meets no refusal, and the object is never told of it.
    EXPECT_FALSE(popover->ShouldDismiss()) << "reading the condition drops the delegate object";
    popover->Dismiss();
    EXPECT_FALSE(popover->IsPopoverVisible());
    // The test's own pointer lets the count be read although the popover no longer uses the
    // object.
    EXPECT_EQ(refusing->Dismissed, 0);
    EXPECT_EQ(dismissed, 1) << "the new delegate has a signal of its own";
    EXPECT_EQ(popover->PopoverArrowDirection, UIPopoverArrowDirection::Any);
}

TEST_F(NavigationTest, TheLibrarysPresenterClosesAPopoverShowingTheViewModelAndLeavesTheStacks)
{
    const auto root = ShowRoot();
    const auto anchor = Scene::Find("View (PageView(Clone))")->GetComponent<UIView>();
    const auto hint = New<DialogViewModel>();
    const auto content = Corvane::Bindwell::Vantor::Views::IBnxVantorView::CreateViewControllerFor(hint);
    const auto popover = UIPopoverController::Create()->InitWithContentViewController(content);
    popover->PresentFromTransform(anchor, true);
    Settle();

    const auto library = New<Vessa::Bindwell::Vantor::Views::Presenters::BaseViewPresenter>();
    // Of the same type as the hint but another object: the popover is matched by the very view
    // model it shows, not by its type.
    library->Close(New<DialogViewModel>());
    Settle();
    EXPECT_TRUE(popover->IsPopoverVisible()) << "another view model closes nothing of it";
    library->Close(hint);
    Settle();
    EXPECT_FALSE(popover->IsPopoverVisible());
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), root);
    EXPECT_TRUE(CanTapInAMoment("CountButton"));
}

// A screen whose view model was given before its view loaded keeps it, and loads none of its own.
TEST_F(NavigationTest, AViewModelGivenBeforeTheViewLoadsIsKept)
{
    using Corvane::Bindwell::Vantor::Views::IBnxVantorView;
    const auto made = IBnxVantorView::CreateViewControllerFor<PageViewModel>({"Asked"});
    const auto screen = made.As<IBnxVantorView>();
    ASSERT_TRUE(screen);
    const auto given = New<PageViewModel>();
    given->Title = "Given";
    // Must come before View below, which loads the view; by then the screen has its view model and
    // does not make one from the "Asked" request.
    screen->SetDataContext(given);
    made->View();
    EXPECT_EQ(screen->UntypedViewModel(), given);
    EXPECT_EQ(given->Title.Get(), "Given");
    // This screen was never presented, so no navigation will dispose of it and the test has to.
    DestroyNow(made->GetObject());

    // A screen made for a view model that exists shows that very one.
    const auto existing = New<PageViewModel>();
    existing->Title = "Existing";
    // Passed as a pointer to the base type, so the matching view has to be found from the object
    // itself.
    const auto forModel = IBnxVantorView::CreateViewControllerFor(Ptr<ViewModelBase>(existing));
    forModel->View();
    EXPECT_EQ(forModel.As<IBnxVantorView>()->UntypedViewModel(), existing);
    EXPECT_EQ(existing->Title.Get(), "Existing");
    DestroyNow(forModel->GetObject());
}

// A hint that no presenter knows reaches the root presenter, which says so and leaves the stacks as they are.
TEST_F(NavigationTest, AHintThatNoPresenterKnowsIsTracedAndChangesNothing)
{
    struct OddHint final : PresentationHint {};
    struct Warnings final : IBindingTrace {
        std::vector<std::string> Lines;
        void Trace(TraceLevel level, std::string_view, std::string_view message) override
        {
            // Keeps warnings only, so other trace output cannot upset the count of one below. The
            // text is copied because the view may not outlive the call.
            if (level == TraceLevel::Warning)
                Lines.emplace_back(message);
        }
    };
    const auto warnings = New<Warnings>();
    ServiceContainer::Register<IBindingTrace>(warnings);
    ShowRoot();
    const auto dialog = Show<DialogViewModel>({"Over"});

    // The request is accepted even though no presenter knows the hint; that shows up only in the
    // trace.
    EXPECT_TRUE(ViewModelBase::ChangePresentation(New<OddHint>()));
    Settle();
    ASSERT_THAT(warnings->Lines, testing::SizeIs(1));
    EXPECT_THAT(warnings->Lines[0], testing::StartsWith("Hint ignored "));
    EXPECT_THAT(warnings->Lines[0], testing::HasSubstr("OddHint"));
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), dialog);
    EXPECT_TRUE(IsVisible("\"Over\""));
}

TEST_F(NavigationTest, AFailingShowIsAFaultAndLeavesTheScreenAsItWas)
{
    // A view model with no view to go with it, so its show fails at finding a screen.
    struct Unpaired : BaseViewModel {};
    const auto root = ShowRoot();
    const int things = SceneThing::LiveCount();
    // Both requests return true, for the failures do not come back to the caller; they are
    // collected as faults, one for each show.
    EXPECT_TRUE(ViewModelBase::ShowViewModel<Unpaired>());
    EXPECT_TRUE(
        ViewModelBase::ShowViewModel<PageViewModel>({"Broken", [](BaseViewModel&) { throw StateError("No data"); }}));
    Settle();

    EXPECT_EQ(Faults::Take().size(), 2u);
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), root);
    // The same number of live objects as before means that a half-built screen was cleaned away.
    EXPECT_EQ(SceneThing::LiveCount(), things);
}

TEST_F(NavigationTest, QuittingDisposesOpenScreensWithoutShowingTheNext)
{
    ShowRoot();
    // The callback would open Next when Open is disposed. During a restart it must not, and any
    // "Next init" would break the exact match below.
    Show<DialogViewModel>({"Open"}, [](const Value&) { ViewModelBase::ShowViewModel<DialogViewModel>({"Next"}); });
    TakeEvents();
    Restart();
    EXPECT_THAT(TakeEvents(), testing::UnorderedElementsAre("Root disposed", "Open disposed"));
}

TEST_F(NavigationTest, OpeningAndClosingAThousandTimesLeavesNothingBehind)
{
    const auto root = ShowRoot();
    const auto openAndClose = [&] {
        ViewModelBase::ShowViewModel<DialogViewModel>();
        // Held weakly, so the test itself does not keep the dialog alive and the returned pointer
        // turns empty once it is released.
        const WeakPtr<BaseViewModel> dialog = BaseViewModel::GetVisibleViewModel().As<BaseViewModel>();
        // Ties a subscription on the long-lived root to the dialog; if disposal failed to end it,
        // the root's subscriber count would grow with each round.
        dialog->AddDisposable(root->Title.Watch([] {}));
        RunLongFrame();
        dialog->DoClose();
        RunLongFrame();
        return dialog;
    };
    // One round before measuring, so that whatever is made once and kept is already in the numbers
    // compared at the end.
    openAndClose();
    const int things = SceneThing::LiveCount();
    const auto subscribers = root->PropertyChanged.Count();

    // Each round advances the clock by 0.6 s, so a thousand cover ten minutes of it without
    // waiting for them.
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(openAndClose());

    EXPECT_EQ(SceneThing::LiveCount(), things);
    EXPECT_EQ(root->PropertyChanged.Count(), subscribers);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(NavigationThreads, RequestsFromAWorkerAreShownInOrderOnALaterFrame)
{
    // Joined before the check, so both requests have been made by then. That no event exists yet
    // proves the worker only queued them; the screens are built when this thread runs frames.
    std::thread([] {
        ViewModelBase::ShowViewModel<PageViewModel>({"Root"});
        ViewModelBase::ShowViewModel<DialogViewModel>({"Dialog"});
    }).join();
    EXPECT_THAT(TakeEvents(), IsEmpty());
    Settle();
    EXPECT_THAT(TakeEvents(), ElementsAre("Root init", "Root shown", "Dialog init", "Dialog shown"));
}
