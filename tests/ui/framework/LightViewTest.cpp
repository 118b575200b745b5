/*
 * Exercises the light view framework and what surrounds it: views opened through the view
 * controller and bound to view models, grids, toggles, sort buttons, tweens, animations, the
 * screen manager and swipe detection. The small classes at the top are subjects for these tests,
 * and their DESCRIBE blocks tell reflection about their bases and fields. A test builds its
 * objects from XML or in code, starts something, and then moves the game on with RunFrames or
 * RunSeconds, because much of what it checks appears only as frames pass. Times and bounds are
 * chosen with room for a frame or two, so changing a duration in a template usually means working
 * out the waits below it again.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/Tweener.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/animation/AnimationProfile.h"
#include "ui/framework/animation/CueAnimations.h"
#include "ui/framework/animation/OverLerp.h"
#include "ui/framework/animation/TransformAnimations.h"
#include "ui/framework/animation/TweenController.h"
#include "ui/framework/animation/TweenValue.h"
#include "ui/framework/animation/WidgetAnimations.h"
#include "ui/framework/light/ElementListAdapter.h"
#include "ui/framework/light/LoadingView.h"
#include "ui/framework/light/NotifyPropertyBehaviour.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/screens/BaseUI.h"
#include "ui/framework/screens/ScreenManager.h"
#include "ui/framework/widgets/SortButton.h"
#include "ui/framework/widgets/ToggleManager.h"
#include "ui/framework/widgets/UIDragDetector.h"

using newframework::UIViewController;

class NumberViewModel : public newframework::UICollectionViewModel {};

// Shows the index of its item, so that a test can find a cell of the grid by its text.
class NumberView : public newframework::UICollectionView<NumberViewModel> {
public:
    void SetItemData(const Ptr<NumberViewModel>& item, int index) override
    {
        // The base call has to come first, since it gives the item the index that the next line
        // reads. For index 5 the label then says "Item 5". The item must not be null here.
        UICollectionView::SetItemData(item, index);
        GetComponent<Ui::Label>()->SetText(fmt::format("Item {}", item->ItemIndex()));
    }
};

// Needs no code of its own; it fixes the view and view model types and gives the XML a class to
// name.
class NumberGrid : public newframework::ElementGridAdapter<NumberView, NumberViewModel> {};

/// Counts its set-ups.
class CountingElement : public newframework::UICollectionView<NumberViewModel> {
public:
    int Inits = 0;

protected:
    // Counts without calling the base, so the number is exactly how often the framework asked for
    // a set-up.
    void Init() override { ++Inits; }
};

class NoteViewModel : public newframework::BaseViewModel {
public:
    Property<std::string> Text{this, "Text"};
};

// Binds the label to the view model's text. The label is found through FIELDS in the description
// below, by the id it has in the template.
class NoteView : public UIView<NoteViewModel> {
public:
    Handle<Ui::Label> NoteLabel;

private:
    void FinishInit() override
    {
        UIView::FinishInit();
        // Binding waits until here because it needs both the label and the view model. Registering
        // hands the binder to the view, and true runs it at once, so the label shows the current
        // text without waiting for a change.
        RegisterBind(ViewModel()->Bind(this, ViewModel()->Text, NoteLabel), true);
    }
};

class BadgeViewModel : public newframework::BaseViewModel {};

// The second base is what makes it a singleton: loading another one closes the one that is open.
class BadgeView : public UIView<BadgeViewModel>, public newframework::ISingletonView {};

DESCRIBE(BadgeView)
{
    Base<newframework::BaseView>();
}

class NoticeViewModel : public newframework::BaseViewModel {};

// The second base marks it as a popup, which makes a load wait while another popup is open.
class NoticeView : public UIView<NoticeViewModel>, public newframework::IPopupView {};

DESCRIBE(NoticeView)
{
    Base<newframework::BaseView>();
}

/// A source of light bindings that is no component.
struct Till : Object, NotifyPropertyBase {
    Handle<Ui::Button> BuyButton;
};

/// One that is, and an owner too.
class TillView : public NotifyPropertyBehaviour {
public:
    Handle<Ui::Button> BuyButton;
    // A plain number tells nobody when it is assigned. A test has to run the binders itself,
    // through RegisterBind with true or through OnPropertyChanged.
    int Gems = 0;
    // The target of a member binding: it takes the value of Gems when the binders of Gems run.
    int Copied = 0;
};

DESCRIBE(TillView)
{
    Base<NotifyPropertyBehaviour>();
}

/// Keeps what it was set up with.
class ArgumentsUI : public ScreenSystem::UI::BaseUI {
public:
    void Setup(const Arguments& args) override { Given = args; }
    Arguments Given;
};

DESCRIBE(ArgumentsUI)
{
    Base<ScreenSystem::UI::BaseUI>();
}

/// Counts how often it is shown.
class CountingUI final : public ScreenSystem::UI::BaseUI {
public:
    // Leaves the base's Show out, so a call is counted and has no other effect.
    void Show() override { ++Shows; }
    int Shows = 0;
};

DESCRIBE(CountingUI)
{
    Base<ScreenSystem::UI::BaseUI>();
}

/// The currency overlay's class, spelt as the game spells it.
class CurrenyOverlayUI final : public ScreenSystem::UI::BaseUI {};

DESCRIBE(CurrenyOverlayUI)
{
    Base<ScreenSystem::UI::BaseUI>();
}

DESCRIBE(NumberView)
{
    Base<newframework::BaseView>();
}

DESCRIBE(CountingElement)
{
    Base<newframework::BaseView>();
}

DESCRIBE(NumberGrid)
{
    Base<Canvas::ListAdapter>();
}

DESCRIBE(NoteView)
{
    Base<newframework::BaseView>();
    FIELDS(NoteLabel);
}

class LightViewTest : public ScreenTest {
protected:
    // Opens the note and gives back its view model, or null when no view was opened, as happens
    // while one is open already. The template's closing lasts half a second: the "Hide" group
    // shrinks the label from full size over 0.5 s and tells its end after a delay of 0.5 s.
    Ptr<NoteViewModel> OpenNote()
    {
        AddResource("prefabs/UI/View/NoteView.xml", R"(
            <View class="NoteView" ClosePanelAnimation=".">
              <Label id="NoteLabel"><ScaleAnimation duration="0.5" startValue="1, 1, 1"/></Label>
              <AnimationProfile>
                <AnimationGroups><Item name="Hide" animations="NoteLabel" eventDelay="0.5"/></AnimationGroups>
              </AnimationProfile>
            </View>)");
        Ptr<NoteViewModel> note;
        UIViewController::Instance()->LoadView<NoteView, NoteViewModel>(
            [&](const auto&, const auto& model) { note = model; });
        // The view arrives through the callback, so some frames have to pass before the result can
        // be returned.
        RunFrames(3);
        return note;
    }

    // Puts the objects under the middle layer of the view controller, where widgets are on a
    // canvas and can be seen and tapped.
    Handle<SceneObject> Place(std::string_view xml)
    {
        return Spawn(xml, UIViewController::GetLayer(newframework::UILayer::Middle));
    }
};

TEST_F(LightViewTest, OpensOnceAndHoldsTheInputUntilItsClosingHasPlayed)
{
    const auto note = OpenNote();
    note->Text = "Hello";
    EXPECT_EQ(TextOf("NoteLabel"), "Hello");
    // The view is still open, so the second load calls nothing back and the helper returns null.
    EXPECT_FALSE(OpenNote());

    const auto view = note->View.As<NoteView>();
    EXPECT_TRUE(UIViewController::Instance()->CloseView(note));
    RunSeconds(0.3);
    // After 0.3 s of the half-second closing the label has clearly shrunk, while the view still
    // exists and the input is still held. Another 0.4 s makes 0.7 s in all, past the end of the
    // closing, so the view is gone and the input is back.
    EXPECT_LT(view->NoteLabel->GetTransform()->LocalScale().X, 0.6f);
    EXPECT_FALSE(IsInputOn());
    RunSeconds(0.4);
    EXPECT_FALSE(view);
    EXPECT_TRUE(IsInputOn());
}

// A view closed into the pool comes back as it went, with its view model and its bindings.
TEST_F(LightViewTest, AViewClosedIntoThePoolComesBackWithItsViewModelAndBindings)
{
    const auto note = OpenNote();
    note->Text = "Kept";
    const auto view = note->View;
    bool closed = false;
    // The second argument sends the view to the pool instead of destroying it. The callback is
    // passed only to show that it is not called on this way.
    view->Close([&] { closed = true; }, true);
    RunSeconds(1);
    EXPECT_FALSE(closed) << "a close into the pool calls nothing back";
    ASSERT_TRUE(view) << "parked, not destroyed";
    EXPECT_FALSE(view->GetObject()->IsActiveInHierarchy());

    Ptr<NoteViewModel> again;
    UIViewController::Instance()->LoadView<NoteView, NoteViewModel>(
        [&](const auto&, const auto& model) { again = model; });
    RunFrames(3);
    // The load is answered with the parked pair, so no new view model is made for it.
    EXPECT_EQ(again, note);
    EXPECT_EQ(note->View, view) << "the same object";
    EXPECT_TRUE(view->GetObject()->IsActiveInHierarchy());
    // The text is changed after the return, since an old text still on the label would not show
    // that the binding is alive.
    note->Text = "Again";
    // Its closing scaled the label away: a view taken back from the pool is not made again, and plays no opening.
    EXPECT_EQ(view.As<NoteView>()->NoteLabel->Text(), "Again");
}

TEST_F(LightViewTest, LoadingTimesOutUntilItsIconIsClosed)
{
    const auto note = OpenNote();
    int timeOuts = 0;
    note->SetLoadingTimeOut(3, [&] { ++timeOuts; });
    note->ShowLoadingIcon(note->View);
    // Five updates against a limit of 3 give two calls, so the callback does not stop after the
    // first: it goes on for as long as the icon is there.
    for (int tick = 0; tick < 5; ++tick)
        note->OnViewUpdate();
    EXPECT_EQ(timeOuts, 2);

    // The handle is taken while the icon is still among the children. After the close it is the
    // only way to see that the icon itself was destroyed.
    const auto icon = note->View->ChildViewList.at(0);
    note->CloseLoadingIcon();
    // One more update after the close would count as a third time-out if the countdown were still
    // running.
    note->OnViewUpdate();
    RunFrames(3);
    EXPECT_EQ(timeOuts, 2);
    EXPECT_FALSE(icon);
    EXPECT_FALSE(IsInputOn());
}

// A singleton closes the one before it, and only that one, though both hang under one view.
TEST_F(LightViewTest, AViewsDelayCountsFramesAndNoneCallsBackAtOnce)
{
    const auto view = OpenNote()->View;
    std::vector<std::string> called;
    // Zero and negative delays both call back before DelayFrame returns, in the order they were
    // asked for, so no frame is run before the check.
    view->DelayFrame(0, [&] { called.emplace_back("none"); });
    view->DelayFrame(-1, [&] { called.emplace_back("below"); });
    EXPECT_THAT(called, testing::ElementsAre("none", "below")) << "inside the call";
    view->DelayFrame(2, [&] { called.emplace_back("two"); });
    // With a delay of 2, the first frame adds nothing to the two entries already there, and the
    // second brings "two".
    RunFrames(1);
    EXPECT_EQ(called.size(), 2u);
    RunFrames(1);
    EXPECT_EQ(called.back(), "two");
}

TEST_F(LightViewTest, ASingletonViewClosesTheLastOneBeforeItTakesItsPlace)
{
    AddResource("prefabs/UI/View/BadgeView.xml", R"(<View class="BadgeView"/>)");
    const auto note = OpenNote();
    std::vector<Handle<newframework::BaseView>> badges;
    for (int i = 0; i < 2; ++i) {
        UIViewController::Instance()->LoadView<BadgeView, BadgeViewModel>(
            [&](const auto& badge, const auto&) { badges.push_back(badge); }, note->View);
        // The frames inside the loop let the first badge open fully before the second is asked
        // for, so there is a view to close.
        RunFrames(3);
    }
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_FALSE(badges[0]);
    EXPECT_TRUE(badges[1]);
    // The list holds the second badge alone: the closed one was taken out of its parent's children
    // as well as destroyed.
    EXPECT_EQ(note->View->ChildViewList, std::vector{badges[1]});
}

// Popups asked for together open one at a time: each waits for the one open before it, and one that waited on the
// first waits again on the second.
TEST_F(LightViewTest, PopupsAskedForTogetherOpenOneAfterAnother)
{
    AddResource("prefabs/UI/View/NoticeView.xml", R"(<View class="NoticeView"/>)");
    std::vector<Ptr<NoticeViewModel>> opened;
    // All three are asked for before a frame runs, so the second and third both wait on the first.
    for (int i = 0; i < 3; ++i)
        UIViewController::Instance()->LoadView<NoticeView, NoticeViewModel>(
            [&](const auto&, const auto& notice) { opened.push_back(notice); });
    RunFrames(3);
    ASSERT_EQ(opened.size(), 1u);
    for (std::size_t closed = 0; closed < 2; ++closed) {
        // Closing the first brings the count to 0 + 2 = 2, closing the second to 1 + 2 = 3. A
        // count of 3 after the first close would mean that both waiting popups had opened
        // together.
        EXPECT_TRUE(UIViewController::Instance()->CloseView(opened.at(closed)));
        RunFrames(3);
        ASSERT_EQ(opened.size(), closed + 2) << "the next opens as the one before it closes, and only it";
    }
    EXPECT_TRUE(opened[2]->View);
    // The view models outlive their views because the list owns them, and a closed one no longer
    // points at a view.
    EXPECT_FALSE(opened[0]->View);
    EXPECT_FALSE(opened[1]->View);
}

// A button bound on a view model attaches its click and gives no binder; bound on a view it gives one too, and the view
// that closes takes every click listener off the button. On a view a target binding first runs those of its member.
TEST_F(LightViewTest, AButtonBoundOnAViewLetsGoOfItsClicksAsTheViewCloses)
{
    const auto button = SceneObject::Create("Buy")->AddComponent<Ui::Button>();
    const auto till = New<Till>();
    till->BuyButton = button;
    const auto view = SceneObject::Create("Till")->AddComponent<TillView>();
    view->BuyButton = button;
    int clicks = 0;
    // Both bindings are on the same button but add different amounts, 1 here and 10 below. The
    // total of 11 after one click therefore shows that each ran exactly once.
    EXPECT_FALSE(till->Bind(view.Get(), till->BuyButton, [&] { ++clicks; }));
    const auto binder = view->RegisterBind(view->Bind(view.Get(), view->BuyButton, [&] { clicks += 10; }), false);
    EXPECT_TRUE(binder);
    button->OnClick();
    EXPECT_EQ(clicks, 11);

    int seen = 0;
    view->RegisterBind(view->Bind(view.Get(), view->Gems, [&](int) { ++seen; }), false);
    // The new binder is not registered yet. Making it already runs the one that counts, which
    // takes seen from 0 to 1.
    const auto copy = view->Bind(view.Get(), view->Gems, &TillView::Copied);
    EXPECT_EQ(seen, 1) << "the binders already there run as the new one is made";
    view->Gems = 4;
    // A callback is set only so that its removal can be seen.
    copy->OnValueChangedAction = [](const Handle<Object>&, const Value&) {};
    // With Gems at 4, running once goes through both binders of the member: seen goes from 1 to 2,
    // and Copied becomes 4.
    view->RegisterBind(copy, true);
    EXPECT_FALSE(copy->OnValueChangedAction) << "the short form on a view clears the callback";
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(view->Copied, 4) << "run once runs every binder of the member, the new one included";

    // The close also removes the click attached through till, although till is no view. No frame
    // runs after it, so the members can still be used below to show that neither a click nor a
    // change of Gems to 5 reaches anything.
    view->Close();
    button->OnClick();
    view->Gems = 5;
    view->OnPropertyChanged(view->Gems);
    EXPECT_EQ(clicks, 11);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(view->Copied, 4);
}

// An element view is set up on its first item only, and takes each item's place; no item leaves it without a view
// model. An item's screen is read as the class asked for, or not at all.
TEST_F(LightViewTest, AnElementViewIsSetUpOnceAndTakesEachItemsPlace)
{
    const auto element = Place("<Box/>")->AddComponent<CountingElement>();
    // Taken as a base, so that the test counts only the set-ups that SetItemData causes, whatever
    // happened as the component was added.
    const int atCreation = element->Inits;
    // A null item still gives the element its index and its first set-up, and only the view model
    // stays empty.
    element->SetItemData(nullptr, 4);
    EXPECT_EQ(element->VMIndex, 4);
    EXPECT_FALSE(element->ViewModel());
    EXPECT_EQ(element->Inits, atCreation + 1);

    const auto item = New<NumberViewModel>();
    element->SetItemData(item, 7);
    EXPECT_EQ(element->Inits, atCreation + 1) << "once";
    EXPECT_EQ(element->VMIndex, 7);
    EXPECT_EQ(item->ItemIndex(), 7);
    // The link goes both ways: the item knows its element, and the element knows its item.
    EXPECT_EQ(item->View, element);
    EXPECT_EQ(element->ViewModel(), item);

    EXPECT_FALSE(item->GetParentViewModel<NoteViewModel>()) << "no parent";
    const auto parent = New<NoteViewModel>();
    item->ParentViewModel = parent;
    EXPECT_EQ(item->GetParentViewModel<NoteViewModel>(), parent);
    // A parent of another class throws, whereas a missing parent above gives null. Callers can
    // therefore tell "none" from "the wrong one".
    EXPECT_THROW(item->GetParentViewModel<NumberViewModel>(), CastError);
}

TEST_F(LightViewTest, AGridFetchesUpToItsCapacity)
{
    const auto grid = Place(R"(<View><List class="NumberGrid" size="400x400" lanes="2">
                                 <Label class="NumberView" width="180" height="60"/></List></View>)")
                          ->GetComponentInChildren<NumberGrid>();
    grid->PreFetchedItemsCount = 5;
    grid->TotalCapacity = 6;
    // Hands out two items on every call and never runs dry, so it is the grid that has to stop:
    // three fetches make the capacity of 6.
    grid->FetchMore = [] { return std::vector{New<NumberViewModel>(), New<NumberViewModel>()}; };
    RunFrames(10);
    EXPECT_EQ(grid->Data.Count(), 6);
    // Indices start at 0, so "Item 5" is the sixth and last item.
    EXPECT_TRUE(IsVisible("\"Item 5\""));

    // Its delayed retrieval only waits: items come from FetchMore alone.
    grid->RetrieveDataAndUpdate(4);
    // If the call for 4 brought items of its own, the count would now be above 6.
    RunFrames(20);
    EXPECT_EQ(grid->Data.Count(), 6);
}

TEST_F(LightViewTest, TogglesShowOnePageAtATime)
{
    // Button C and PageC are left out of the item list, so that they can be added from code
    // further down. With canToggleOff, tapping the lit button turns it off.
    const auto toggles = Place(R"(
        <Row><Button id="A" style="tab" text="A"/><Button id="B" style="tab" text="B"/>
          <Button id="C" style="tab" text="C"/>
          <Label id="PageA" text="First"/><Label id="PageB" text="Second"/><Label id="PageC" text="Third"/>
          <ToggleManager canToggleOff="true"><ToggleItemList>
            <Item name="a" button="A" container="PageA"/><Item name="b" button="B" container="PageB"/>
          </ToggleItemList></ToggleManager></Row>)");
    RunFrames(2);
    // The first item of the list is switched on without a tap.
    EXPECT_TRUE(IsVisible("PageA") && !IsVisible("PageB"));
    Tap("B");
    EXPECT_TRUE(!IsVisible("PageA") && IsVisible("PageB"));
    Tap("B");
    EXPECT_FALSE(IsVisible("PageA") || IsVisible("PageB"));

    // An added item is dimmed by its default colour alone, and hidden.
    const auto objectOf = [&](const char* id) { return toggles->GetTransform()->Find(id)->GetObject(); };
    const auto manager = toggles->GetComponent<ToggleManager>();
    const auto c = objectOf("C")->GetComponent<Ui::Button>();
    // The hover colour is set to something else beforehand, to show that the inactive colour
    // replaces only the normal one.
    c->SetHoverColor(Color::Red);
    manager->ButtonInactiveColor = Color::Gray;
    manager->AddToggleItem({"c", c, objectOf("PageC"), {}}, false);
    EXPECT_EQ(c->NormalColor(), Color::Gray);
    EXPECT_EQ(c->ColorOf(Ui::Button::State::Hover), Color::Red);
    EXPECT_FALSE(IsVisible("PageC"));
    // After the tap the added item behaves like those of the template: its page shows and the
    // others stay hidden.
    Tap("C");
    EXPECT_TRUE(IsVisible("PageC") && !IsVisible("PageA"));

    // An item added switched on is clicked at once: here one that shares the first item's button, whose click
    // lights that first item.
    int clicked = 0;
    const Subscription clicks = manager->OnToggleButtonClick.Subscribe([&](const Handle<Ui::Button>&) { ++clicked; });
    const auto a = objectOf("A")->GetComponent<Ui::Button>();
    // True switches the item on as it is added, which raises the click event and replaces PageC
    // with PageA.
    manager->AddToggleItem({"a2", a, objectOf("PageA"), {}}, true);
    EXPECT_TRUE(IsVisible("PageA") && !IsVisible("PageC"));
    EXPECT_GE(clicked, 1);
}

TEST_F(LightViewTest, AToggleGroupTellsOfEachClickAndAnItemIsOnOnlyThroughAnotherNamesContainer)
{
    // Item c has no button and shares its container with b, so it can be on only through b. The
    // toggles cannot be turned off by a tap here, as canToggleOff is not given.
    const auto toggles = Place(R"(
        <Row><Button id="A" style="tab" text="A"/><Button id="B" style="tab" text="B"/>
          <Label id="PageA" text="First"/><Label id="Shared" text="Shared"/>
          <ToggleManager><ToggleItemList>
            <Item name="a" button="A" container="PageA"/><Item name="b" button="B" container="Shared"/>
            <Item name="c" container="Shared"/>
          </ToggleItemList></ToggleManager></Row>)");
    const auto manager = toggles->GetComponent<ToggleManager>();
    std::vector<std::string> told;
    const Subscription clicks =
        manager->OnToggleButtonClick.Subscribe([&](const Handle<Ui::Button>&) { told.emplace_back("click"); });
    const Subscription enabled =
        manager->OnToggleEnabled.Subscribe([&](const ToggleItem& item) { told.push_back(item.Name); });
    RunFrames(2);
    EXPECT_THAT(told, testing::ElementsAre("a")) << "the first item, at the first frame";
    Tap("A");
    // A tap on the lit item lights it once more. The enabled event comes first and the click after
    // it.
    EXPECT_THAT(told, testing::ElementsAre("a", "a", "click")) << "the lit item lit again";
    EXPECT_TRUE(IsVisible("PageA"));
    // IsOn looks for the visible container among items of other names. Item a has PageA to itself,
    // so it does not count as on even while its page shows.
    EXPECT_FALSE(manager->IsOn("a")) << "its container is its own";
    manager->SetOn("b");
    EXPECT_TRUE(manager->IsOn("b") && manager->IsOn("c")) << "the two share the container shown";

    told.clear();
    // An unknown name turns everything off and raises no event.
    manager->SetOn("nobody");
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(IsVisible("PageA") || IsVisible("Shared"));

    manager->CanToggleOff = true;
    manager->SetOn("a");
    told.clear();
    // Once toggling off is allowed, tapping the lit item tells of the click alone: nothing was
    // enabled.
    Tap("A");
    EXPECT_THAT(told, testing::ElementsAre("click"));
    EXPECT_FALSE(IsVisible("PageA") || IsVisible("Shared")) << "none is on";
}

TEST_F(LightViewTest, ASortButtonTurnsItsOrderRoundAndLosesItWhenItsToggleGoesOff)
{
    // The arrow starts inactive, so that its showing later can be put down to the clicks. The sort
    // button sits on the same object as the toggle.
    const auto root = Place(R"(<Row><Toggle id="Sort" text="Cost">
          <Icon id="DownArrow" sprite="chevron-up" active="false"/><SortButton sortType="Cost"/></Toggle></Row>)");
    RunFrames(1);
    const auto object = root->GetTransform()->Find("Sort")->GetObject();
    const auto sort = object->GetComponent<SortButton>();
    std::vector<SortOrder> told;
    sort->OnSelectCallback = [&](SortType type, SortOrder order) {
        EXPECT_EQ(type, SortType::Cost);
        told.push_back(order);
    };
    // The first click leads from no order to Ascending and each later one turns it round, so three
    // clicks end on Ascending again.
    for (int click = 0; click < 3; ++click)
        object->GetComponent<Ui::Button>()->Clicked.Raise();
    EXPECT_THAT(told, testing::ElementsAre(SortOrder::Ascending, SortOrder::Descending, SortOrder::Ascending));
    EXPECT_TRUE(sort->DownArrow->GetObject()->IsActiveSelf());
    // Ascending leaves the chevron upright and Descending flips it, so the one sprite serves both
    // orders.
    EXPECT_EQ(sort->DownArrow->GetFlip(), Ui::Flip::None);
    sort->SetSortOrder(SortOrder::Descending);
    EXPECT_EQ(sort->DownArrow->GetFlip(), Ui::Flip::Vertically);

    const auto toggle = object->GetComponent<Ui::Toggle>();
    // Switched on first so that switching off is a real change, which is what clears the order.
    toggle->SetOn(true);
    toggle->SetOn(false);
    EXPECT_EQ(sort->GetSortOrder(), SortOrder::None);
    EXPECT_FALSE(sort->DownArrow->GetObject()->IsActiveSelf());
    // Three entries are those of the three clicks, so neither SetSortOrder nor the reset called
    // back.
    EXPECT_EQ(told.size(), 3) << "no call for the reset";
}

TEST_F(LightViewTest, ATweenControllerPlaysItsPhasesOneAfterAnotherEachInStep)
{
    // First and Second share group 0 with different times, Third makes up group 1, and Out has a
    // negative group. Out is the only tween the template leaves enabled, so finding it disabled
    // shows that the controller has switched it off.
    const auto root = Place(R"(
        <Box>
          <Box id="First"><TweenAlpha Group="0" Duration="0.2" From="1" To="0" enabled="false"/></Box>
          <Box id="Second"><TweenAlpha Group="0" Duration="0.5" Delay="0.1" From="1" To="0" enabled="false"/></Box>
          <Box id="Third"><TweenScale Group="1" Duration="0.3" To="2, 2, 2" enabled="false"/></Box>
          <Box id="Out"><TweenAlpha Group="-1" Duration="0.3" From="1" To="0"/></Box>
          <TweenController phases="2"/>
        </Box>)");
    RunFrames(2);
    const auto controller = root->GetComponent<TweenController>();
    ASSERT_TRUE(controller && controller->IsReady());
    const auto tweenOf = [&](const char* id) {
        return root->GetTransform()->Find(id)->GetObject()->GetComponent<Ui::Tweener>();
    };
    EXPECT_FALSE(tweenOf("Out")->IsEnabled()) << "a negative group is left out";
    // Every tween of a phase is given the phase's longest duration and delay. First had 0.2 s and
    // no delay, and now runs with Second's 0.5 s after 0.1 s, so the phase ends together.
    for (const char* id : {"First", "Second"}) {
        EXPECT_FLOAT_EQ(tweenOf(id)->Duration, 0.5f) << id;
        EXPECT_FLOAT_EQ(tweenOf(id)->Delay, 0.1f) << id;
    }

    controller->Resume();
    RunSeconds(0.3);
    // At 0.3 s First would already be over with its own duration. It still runs because it was
    // stretched to match Second.
    EXPECT_TRUE(tweenOf("First")->IsEnabled() && tweenOf("Second")->IsEnabled());
    EXPECT_FALSE(tweenOf("Third")->IsEnabled());
    // The first phase ends together after 0.6 s and starts the second.
    RunSeconds(0.4);
    EXPECT_FALSE(tweenOf("First")->IsEnabled());
    EXPECT_TRUE(tweenOf("Third")->IsEnabled());
    // Third started at about 0.6 s and lasts 0.3 s. The clock now stands at 1.2 s, so the last
    // phase is well over.
    RunSeconds(0.5);
    EXPECT_FALSE(tweenOf("Third")->IsEnabled());
    EXPECT_EQ(controller->currentPhase, 0) << "after the last phase it rewinds";

    // A template whose groups leave a phase empty, or reach past the phases, says so.
    Place(R"(<Box><Box><TweenAlpha Group="0" enabled="false"/></Box><Box><TweenAlpha Group="2" enabled="false"/></Box>
             <TweenController phases="2"/></Box>)");
    RunFrames(2);
    // With two phases the groups may be 0 and 1. Group 2 reaches past them, which gives the first
    // message, and phase 1 is left with no tween, which gives the second.
    EXPECT_EQ(Faults::Take(), (std::vector<std::string>{
                                  "Array out of bounds: Make sure Tween Groups are continuous, starting from 0 up "
                                  "to N, and that phases = N+1",
                                  "Missing Tween!"}));
}

TEST_F(LightViewTest, AnAnimationPlayedAgainStartsOverAndAScreenWithoutItsHideStillGoes)
{
    // The profile holds a "Show" group but no "Hide". The screen's Hide at the end therefore has
    // nothing to play and must still remove the object.
    const auto root = Place(R"(
        <Box><Box id="Moved"><PositionAnimation duration="1" endValue="100, 0, 0" bounceCurve="0 0; 1 1"/></Box>
          <AnimatedUI/>
          <AnimationProfile><AnimationGroups><Item name="Show" animations="Moved"/></AnimationGroups></AnimationProfile>
        </Box>)");
    const auto moved = root->GetTransform()->Find("Moved");
    const auto animation = moved->GetObject()->AddComponent<Common::Animation::TransformAnimation>();
    animation->Properties.Duration = 1;
    animation->Properties.Position = {{0, 0, 0}, {100, 0, 0}, Curve::Linear(0, 0, 1, 1)};
    int ends = 0;
    animation->OnAnimationEnd = [&] { ++ends; };
    animation->Play();
    RunSeconds(0.6);
    animation->Play();
    // A pass left running beside the new one would end 0.4 s on, and take the end with it.
    RunSeconds(0.5);
    EXPECT_EQ(ends, 0);
    // Half a second into the second pass of one second, x is about 50. The bounds allow for frame
    // steps but not for a position carried on from the first pass.
    EXPECT_GT(moved->LocalPosition().X, 30);
    EXPECT_LT(moved->LocalPosition().X, 70);
    // That makes 1.1 s since the second Play, so only this pass has ended and the count is exactly
    // 1.
    RunSeconds(0.6);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(moved->LocalPosition().X, 100);

    // This is the animation from the template, on the same object as the one added in code. It is
    // played after the other has ended, so the two do not fight over the position.
    const auto position = moved->GetObject()->GetComponent<Common::Animation::PositionAnimation>();
    int positionEnds = 0;
    position->OnAnimationEnd = [&] { ++positionEnds; };
    position->Play();
    RunSeconds(1.2);
    EXPECT_FLOAT_EQ(moved->LocalPosition().X, 100);
    EXPECT_EQ(positionEnds, 0) << "a plain blend tells no end";

    root->GetComponent<ScreenSystem::UI::AnimatedUI>()->Hide();
    RunFrames(2);
    EXPECT_FALSE(root);
}

TEST_F(LightViewTest, AFadeAndAMoveEndOnTheirEndValueWhereAFillMayStopWhereItsCurveDoes)
{
    // Each curve rises to 1 and falls back to 0, and none is to lock its end value.
    const auto root = Place(R"(
        <Box><Panel id="Faded"><CanvasFadeAnimation duration="0.5" endValue="1" bounceCurve="0 0; 0.5 1; 1 0"
                                                    lockToEndValue="false"/></Panel>
          <Sprite id="Filled" sprite="gem"><ImageFillAnimation duration="0.5" endValue="1" bounceCurve="0 0; 0.5 1; 1 0"
                                                             lockToEndValue="false"/></Sprite>
          <Box id="Moved"><PositionAnimation duration="0.5" endValue="100, 0, 0" bounceCurve="0 0; 0.5 1; 1 0"
                                             lockToEndValue="false"/></Box>
        </Box>)");
    const auto find = [&](const char* name) { return root->GetTransform()->Find(name)->GetObject(); };
    find("Faded")->GetComponent<Common::Animation::CanvasFadeAnimation>()->Play();
    find("Filled")->GetComponent<Common::Animation::ImageFillAnimation>()->Play();
    find("Moved")->GetComponent<Common::Animation::PositionAnimation>()->Play();
    const auto posed = Place("<Box/>")->AddComponent<Common::Animation::TransformAnimation>();
    posed->LockToEndValue = false;
    posed->Properties.Duration = 0.5f;
    posed->Properties.Scale = {{1, 1, 1}, {2, 2, 2}, Curve::Parse("0 0; 0.5 1; 1 0")};
    posed->Play();
    // One second is twice each duration, so everything has finished. By then each curve has come
    // back to 0, and a value at its end must have been set after the last blend.
    RunSeconds(1);
    EXPECT_FLOAT_EQ(find("Faded")->GetComponent<Ui::Panel>()->Alpha(), 1);
    EXPECT_FLOAT_EQ(find("Moved")->GetTransform()->LocalPosition().X, 100);
    EXPECT_FLOAT_EQ(posed->GetTransform()->LocalScale().X, 2) << "a whole pose ends on its end value too";
    // The fill keeps what its last blend gave, close to 0 because the curve falls there, and is
    // not moved to 1 afterwards.
    EXPECT_LT(find("Filled")->GetComponent<Ui::Sprite>()->FillAmount(), 0.2f) << "the last blend, short of the end";
}

// A loop shows its start through its delay, then repeats its blend without the delay, and once disabled ends with the
// pass that runs; a text being revealed shows whole at once when the reveal is skipped.
TEST_F(LightViewTest, ALoopRepeatsItsBlendWithoutItsDelayUntilDisabledAndARevealCanBeSkipped)
{
    const auto root = Place(R"(
        <Box><Panel id="Faded"><CanvasFadeAnimation duration="0.5" startValue="0" endValue="1" bounceCurve="0 0; 1 1"
                                                    loop="true" initialDelay="0.5"/></Panel>
          <Label id="Said" text="Welcome back"><TextIterateAnimation target="." duration="1" bounceCurve="0 0; 1 1"/></Label>
        </Box>)");
    const auto panel = root->GetTransform()->Find("Faded")->GetObject()->GetComponent<Ui::Panel>();
    const auto fade = panel->GetComponent<Common::Animation::CanvasFadeAnimation>();
    fade->Play();
    // At 0.4 s the delay of 0.5 s is still running. At 0.75 s the first pass is 0.25 s old, so
    // alpha is about 0.5.
    RunSeconds(0.4);
    EXPECT_EQ(panel->Alpha(), 0) << "the start, through the delay";
    RunSeconds(0.35);
    const float firstPass = panel->Alpha();
    EXPECT_GT(firstPass, 0.2f);
    EXPECT_LT(firstPass, 0.8f);
    RunSeconds(0.5);
    // Half a second is exactly one pass, so alpha is back at about the same value. If the delay
    // were repeated, the second pass would not yet have begun at 1.25 s.
    EXPECT_NEAR(panel->Alpha(), firstPass, 0.15f) << "the next pass, a pass later, without the delay";
    // Disabling in the middle of a pass does not freeze the alpha: the pass runs out to 1. The
    // further 0.3 s would show a new pass beginning.
    fade->SetEnabled(false);
    RunSeconds(1);
    EXPECT_EQ(panel->Alpha(), 1) << "the pass that ran ends on its end value, and no other follows";
    RunSeconds(0.3);
    EXPECT_EQ(panel->Alpha(), 1);

    const auto label = root->GetTransform()->Find("Said")->GetObject()->GetComponent<Ui::Label>();
    const auto reveal = label->GetComponent<Common::Animation::TextIterateAnimation>();
    reveal->Play();
    RunSeconds(0.5);
    EXPECT_TRUE(reveal->IsAnimating());
    EXPECT_GT(label->Text().size(), 0u);
    // Halfway through the second, the label holds some of its text but not all.
    EXPECT_LT(label->Text().size(), std::string("Welcome back").size());
    reveal->SkipAnimation();
    EXPECT_EQ(label->Text(), "Welcome back");
    // The text is whole as soon as the reveal is skipped, while the animation counts as over only
    // after some time has passed.
    RunSeconds(0.2);
    EXPECT_FALSE(reveal->IsAnimating());
    EXPECT_EQ(label->Text(), "Welcome back");
}

TEST_F(LightViewTest, AnImageColourShowsItsStartWhenPlayedAndWaitsAFrameMoreAfterItsDelay)
{
    const auto root = Place(R"(
        <Box><Label id="Image" text="A"><ImageColorAnimation duration="1" startValue="#000000" endValue="#FFFFFF"
                                                             bounceCurve="0 0; 1 1" initialDelay="0.5"/></Label>
          <Label id="Raw" text="B"><RawImageColorAnimation duration="1" startValue="#000000" endValue="#FFFFFF"
                                                           bounceCurve="0 0; 1 1" initialDelay="0.5"/></Label>
        </Box>)");
    const auto find = [&](const char* name) { return root->GetTransform()->Find(name)->GetObject(); };
    find("Image")->GetComponent<Common::Animation::ImageColorAnimation>()->Play();
    find("Raw")->GetComponent<Common::Animation::RawImageColorAnimation>()->Play();
    // At 0.7 s both are past their delay of 0.5 s. The raw one stands at about 0.2, and the other
    // lags by one frame.
    RunSeconds(0.7);
    const float image = find("Image")->GetComponent<Ui::Label>()->GetColor().R;
    const float raw = find("Raw")->GetComponent<Ui::Label>()->GetColor().R;
    EXPECT_GT(raw, 0);
    // One frame of the second's blend, at thirty frames to the second.
    EXPECT_NEAR(raw - image, 1.0f / 30, 0.005f);

    // Played on an inactive object, the colour does not run but shows its start.
    const auto label = find("Image")->GetComponent<Ui::Label>();
    label->GetObject()->SetActive(false);
    // White makes the change visible: only Play can have turned the label black, since the object
    // is inactive.
    label->SetColor(Color::White);
    find("Image")->GetComponent<Common::Animation::ImageColorAnimation>()->Play();
    EXPECT_EQ(label->GetColor(), Color::Black);

    // Played again within its pass, it starts over from its start colour and runs once, to its end a whole delay and
    // pass later.
    label->GetObject()->SetActive(true);
    const auto colour = find("Image")->GetComponent<Common::Animation::ImageColorAnimation>();
    colour->Play();
    RunSeconds(1);
    // One second after Play is 0.5 s into the blend, so red is about 0.5 and the pass is clearly
    // under way when it is played again.
    ASSERT_GT(label->GetColor().R, 0.3f);
    colour->Play();
    EXPECT_EQ(label->GetColor(), Color::Black);
    RunSeconds(1.2);
    // The new pass is now 0.7 s into its blend, at about 0.7. The old one would have reached white
    // 1.5 s after its own start, which is 0.5 s after the second Play.
    EXPECT_LT(label->GetColor().R, 0.9f) << "not yet at its end, as a pass left running would be";
    // That makes 1.7 s since the second Play, past its 1.5 s of delay and blend.
    RunSeconds(0.5);
    EXPECT_EQ(label->GetColor(), Color::White);
}

TEST_F(LightViewTest, AMovementEndsAFrameAfterItsEndValueAndPointsAreReachedAfterTheirWait)
{
    const auto root = Place(R"(<Box><Box id="Moved"/><Box id="Travelling"/></Box>)");
    const auto moved = root->GetTransform()->Find("Moved");
    const auto group = moved->GetObject()->AddComponent<Common::Animation::TransformAnimationGroup>();
    group->Target = moved;
    Common::Animation::TransformProperties grow{.Name = "Grow", .Duration = 0.5f};
    grow.Position = {{0, 0, 0}, {100, 0, 0}, Curve::Linear(0, 0, 1, 1)};
    group->TransformProperties = {grow};
    int ends = 0;
    // The group holds no "Shrink". Both calls share one counter, so the final count of 1 shows
    // that this callback was not called, at once or later.
    group->Play("Shrink", [&] { ++ends; });
    group->Play("Grow", [&] { ++ends; });
    // Stops in the very frame where x becomes exactly 100, so that the next checks can tell this
    // frame from the one after it.
    ASSERT_TRUE(RunUntil([&] { return moved->LocalPosition().X == 100; }, 2));
    EXPECT_EQ(ends, 0) << "the end value shows for a frame first";
    RunFrames(1);
    EXPECT_EQ(ends, 1);
    RunSeconds(1);
    EXPECT_EQ(ends, 1) << "a name the group does not hold plays nothing";

    const auto travelling = root->GetTransform()->Find("Travelling")->GetComponent<Ui::RectTransform>();
    const auto points = travelling->GetObject()->AddComponent<Common::Animation::AnchorPointsAnimations>();
    points->Points = {{0, 0}, {100, 0}, {200, 0}};
    points->Duration = 0.5f;
    points->DelayBetweenPoints = 0.5f;
    points->BounceCurve = Curve::Linear(0, 0, 1, 1);
    points->Play();
    RunSeconds(0.75);
    // The first stretch ends at 0.5 s and the wait lasts until 1 s, so 0.75 s lies within the
    // wait. The position stays just short of 100, where the last blend left it.
    EXPECT_GT(travelling->AnchoredPosition().X, 90);
    EXPECT_LT(travelling->AnchoredPosition().X, 100) << "the last blend stays through the wait";
    // At 1.05 s the second stretch has just begun, and x passes 100 on its way to 200.
    RunSeconds(0.3);
    EXPECT_GT(travelling->AnchoredPosition().X, 100);
}

// A walk of one point has no segment: it ends a frame after its delay. Objects to be hidden show during the delay.
TEST_F(LightViewTest, AWalkOfOnePointEndsAfterItsDelayAndHiddenTargetsShowUntilThen)
{
    const auto root = Place(R"(<Box><Box id="Travelling"/><Box id="Shown"/></Box>)");
    const auto travelling = root->GetTransform()->Find("Travelling")->GetComponent<Ui::RectTransform>();
    const auto walk = travelling->GetObject()->AddComponent<Common::Animation::AnchorPointsAnimations>();
    walk->Points = {{40, 0}};
    // Differs from the only point, so that the next check shows Play placing the object at its
    // start value and not at the point.
    walk->StartValue = {10, 20, 0};
    walk->InitialDelay = 0.3f;
    int ends = 0;
    walk->OnAnimationEnd = [&] { ++ends; };
    walk->Play();
    EXPECT_EQ(travelling->AnchoredPosition(), Vector2(10, 20)) << "at its start from the call on";
    RunSeconds(0.2);
    EXPECT_EQ(ends, 0);
    // At 0.4 s the delay of 0.3 s is over, and with no stretch to walk the end is told straight
    // after it.
    RunSeconds(0.2);
    EXPECT_EQ(ends, 1);
    RunSeconds(0.5);
    EXPECT_EQ(ends, 1) << "once";

    const auto shown = root->GetTransform()->Find("Shown")->GetObject();
    shown->SetActive(false);
    const auto cue = root->AddComponent<Common::Animation::SetActiveAnimation>();
    cue->Target = {shown};
    // The object begins inactive and is to end inactive. Only by switching it on during the delay
    // is there anything to be seen of the cue.
    cue->EndState = false;
    cue->InitialDelay = 0.5f;
    cue->Play();
    EXPECT_TRUE(shown->IsActiveSelf()) << "the opposite of its end during the delay";
    RunSeconds(0.6);
    EXPECT_FALSE(shown->IsActiveSelf());
}

TEST_F(LightViewTest, AProfilesGroupRaisesItsEndEventAfterItsDelayAndTheLastCallbackHearsIt)
{
    const auto root = Place(R"(
        <Box><Box id="Moved"><PositionAnimation duration="1" endValue="100, 0, 0" bounceCurve="0 0; 1 1"/></Box>
          <AnimationProfile><AnimationGroups><Item name="Show" animations="Moved" eventDelay="0.5"/></AnimationGroups>
          </AnimationProfile>
        </Box>)");
    const auto profile = root->GetComponent<Common::AnimationProfile>();
    std::string heard;
    const auto listening = profile->AnimationGroups.at(0).AnimationEvent.Subscribe([&] { heard += 'e'; });
    profile->Play("Show", [&] { heard += '1'; });
    RunSeconds(0.3);
    // The end was due at 0.5 s and moves to 0.8 s. At 0.6 s nothing has been heard, and at 0.9 s
    // the event and then the second callback have come. The first callback was replaced and is
    // never heard.
    profile->Play("Show", [&] { heard += '2'; }); // starts the delay again, and once more among the listeners
    RunSeconds(0.3);
    EXPECT_EQ(heard, "");
    RunSeconds(0.3);
    EXPECT_EQ(heard, "e2");
    // Called by hand, it runs the stored callback again, without the event: the callback is not
    // dropped after its first use.
    profile->OnAnimationEnd();
    EXPECT_EQ(heard, "e22") << "kept for the next time";

    profile->Play("Show");
    // There is no "Hide" group, so Play returns false, yet it still takes the new callback. The
    // "Show" that is already running then adds 'e' for its event and 'h' instead of '2'.
    EXPECT_FALSE(profile->Play("Hide", [&] { heard += 'h'; }));
    RunSeconds(1);
    EXPECT_EQ(heard, "e22eh") << "the group before it still ends, and answers the new callback";
}

TEST_F(LightViewTest, AFullScreenReplacesOnlyTheCurrentOne)
{
    using ScreenSystem::ScreenManager;
    const auto screen = SceneObject::CreateTemplate("Screen");
    screen->AddComponent<ScreenSystem::UI::AnimatedUI>();
    // All three names share one template, so every screen has the same class. The close by class
    // at the end depends on that.
    SceneObject::Create()->AddComponent<ScreenManager>()->ScreenSet = {{"A", screen}, {"B", screen}, {"C", screen}};
    const auto first = ScreenManager::SetScreen("A", false);
    ScreenManager::SetScreen("B", true);
    // False replaces the current screen, which is B, and leaves A below it. The first GoBack then
    // closes C, and the second finds only A left and keeps it.
    ScreenManager::SetScreen("C", false);
    EXPECT_FALSE(ScreenManager::IsOpen("B"));
    ScreenManager::GoBack();
    ScreenManager::GoBack();
    EXPECT_TRUE(first->IsCurrentScreen());

    // The typed form gives back the screen, or an empty handle when the set has no such name,
    // instead of failing.
    EXPECT_TRUE(ScreenManager::SetScreen<ScreenSystem::UI::AnimatedUI>("B", true));
    EXPECT_FALSE(ScreenManager::SetScreen<ScreenSystem::UI::AnimatedUI>("D", true)) << "no such screen";
    // The close goes by class, not by object: A is passed in, but B is the newest screen of that
    // class and goes in its place.
    ScreenManager::CloseUI(first);
    EXPECT_FALSE(ScreenManager::IsOpen("B")) << "the newest screen of the class goes";
    EXPECT_TRUE(first->IsCurrentScreen());
}

TEST_F(LightViewTest, AScreenAnswersToItsNameAndItsClassAndTheCurrencyOverlayToItsRightSpelling)
{
    using ScreenSystem::ScreenManager;
    const auto screen = SceneObject::CreateTemplate("Overlay");
    screen->AddComponent<CurrenyOverlayUI>();
    // The set uses the right spelling while the class keeps its own, and the calls below find the
    // screen by either.
    SceneObject::Create()->AddComponent<ScreenManager>()->ScreenSet = {{"CurrencyOverlayUI", screen}};
    const auto shown = ScreenManager::SetScreen<CurrenyOverlayUI>("CurrencyOverlayUI", false);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ScreenManager::IsOpen("CurrencyOverlayUI"));
    EXPECT_TRUE(ScreenManager::IsOpen(shown->ToString())) << "by the full name of its class";
    EXPECT_EQ(ScreenManager::GetScreen<CurrenyOverlayUI>(), shown);
    // With a single screen open, GoBack has nothing to return to and closes nothing.
    ScreenManager::GoBack();
    EXPECT_TRUE(shown && shown->IsCurrentScreen()) << "the last screen stays";

    const auto counted = SceneObject::CreateTemplate("Counted");
    counted->AddComponent<CountingUI>();
    // Names may still be added to the set after the manager has been created.
    ScreenManager::Instance()->ScreenSet.push_back({"Counted", counted});
    const auto under = ScreenManager::SetScreen<CountingUI>("Counted", true);
    ScreenManager::SetScreen("CurrencyOverlayUI", true);
    ScreenManager::GoBack();
    ASSERT_TRUE(under);
    EXPECT_TRUE(under->IsCurrentScreen());
    // Opening it counted once. Being uncovered when the overlay closed makes it current again
    // without another Show.
    EXPECT_EQ(under->Shows, 1) << "uncovered, it is not shown again";
}

// The first argument tells a screen whether it opened over another.
TEST_F(LightViewTest, AScreenHearsWhetherItIsAnOverlay)
{
    using ScreenSystem::ScreenManager;
    const auto screen = SceneObject::CreateTemplate("Screen");
    screen->AddComponent<ArgumentsUI>();
    SceneObject::Create()->AddComponent<ScreenManager>()->ScreenSet = {{"A", screen}, {"B", screen}};
    const auto first = ScreenManager::SetScreen("A", false).As<ArgumentsUI>();
    ASSERT_TRUE(first);
    // Opens B over A, so B's set-up hears true as its first argument. The SetScreen further down
    // replaces B and gives false.
    first->SetScreenAsOverlay("B");
    const auto over = ScreenManager::GetCurrentScreen().Screen.As<ArgumentsUI>();
    // The current screen has to be another object than the first, or the arguments read below
    // would be those of A's own set-up.
    ASSERT_TRUE(over && over != first);
    ASSERT_EQ(over->Given.size(), 2u);
    EXPECT_TRUE(over->Given[0].To<bool>());
    over->SetScreen("A");
    const auto replacing = ScreenManager::GetCurrentScreen().Screen.As<ArgumentsUI>();
    ASSERT_TRUE(replacing);
    EXPECT_FALSE(replacing->Given.at(0).To<bool>());
}

// Without a profile an animated screen shows as it is and goes at once; what it was to do as it hides runs once.
TEST_F(LightViewTest, AnAnimatedScreenWithoutAProfileGoesAtOnceAndHearsItsHideOnce)
{
    const auto screen = SceneObject::Create("Plain")->AddComponent<ScreenSystem::UI::AnimatedUI>();
    int hides = 0;
    screen->OnHide = [&] { ++hides; };
    screen->Show();
    screen->Hide();
    // The object is still there for this second call, as it goes only with the next frame. The
    // callback must not run again.
    screen->Hide();
    RunFrames(1);
    EXPECT_FALSE(screen);
    EXPECT_EQ(hides, 1);
}

TEST_F(LightViewTest, ASidewaysSwipeGoesByTheLastStep)
{
    const auto detector = SceneObject::Create()->AddComponent<UIDragDetector>();
    int swipes = 0;
    detector->OnDragRight.Add([&](float) { ++swipes; });
    // The first drag adds up to 60 * 5 = 300 but its last step is only 5, so it is no swipe. The
    // second ends on a step of 120 and counts once, at its release, not once for each step.
    for (const float step : {5.0f, 120.0f}) {
        detector->OnPress(true);
        for (int i = 0; i < 60; ++i)
            detector->OnDrag({step, 0});
        detector->OnPress(false);
    }
    EXPECT_EQ(swipes, 1);
}

namespace {

struct LayerMarkA {
    virtual ~LayerMarkA() = default;
};
struct LayerMarkB {
    virtual ~LayerMarkB() = default;
};
struct MarkedPanel : LayerMarkA, LayerMarkB {};

}

DESCRIBE(LayerMarkA) {}
DESCRIBE(LayerMarkB) {}
// The bases are listed with A before B, and the search for a layer in the test below depends on
// that order.
DESCRIBE(MarkedPanel)
{
    Base<LayerMarkA>();
    Base<LayerMarkB>();
}

// A class without a layer of its own takes that of the first of its bases that has one, and a class's first layer
// stays.
TEST_F(LightViewTest, AViewsCanvasIsItsOwnOrItsFirstBasesWithOneAndTheFirstChoiceStays)
{
    using newframework::UILayer;
    const auto views = UIViewController::Instance();
    ASSERT_TRUE(UIViewController::GetLayer(UILayer::Top));
    // The two layers have to be different objects, or the checks that tell Top from Overlay below
    // would pass whatever was registered.
    ASSERT_NE(UIViewController::GetLayer(UILayer::Top), UIViewController::GetLayer(UILayer::Overlay));
    // With no layer registered for the class or its bases, the middle one is used.
    EXPECT_EQ(views->GetParentLayerRoot(typeid(MarkedPanel)), UIViewController::GetLayer(UILayer::Middle));
    views->RegisterUILayer<LayerMarkB>(UILayer::Top);
    EXPECT_EQ(views->GetParentLayerRoot(typeid(MarkedPanel)), UIViewController::GetLayer(UILayer::Top))
        << "the second base, the first having none";
    views->RegisterUILayer<LayerMarkA>(UILayer::Overlay);
    // Both bases now have a layer, and A wins as the first base although it was registered after
    // B.
    EXPECT_EQ(views->GetParentLayerRoot(typeid(MarkedPanel)), UIViewController::GetLayer(UILayer::Overlay));
    EXPECT_FALSE(views->IsUIOverlayLayer(typeid(MarkedPanel))) << "only a class's own layer counts there";

    views->RegisterUILayer<MarkedPanel>(UILayer::Bottom);
    // A class's own layer goes before those of its bases. This second registration changes
    // nothing, so the root stays at Bottom.
    views->RegisterUILayer<MarkedPanel>(UILayer::Avatar);
    EXPECT_EQ(views->GetParentLayerRoot(typeid(MarkedPanel)), UIViewController::GetLayer(UILayer::Bottom));
}

TEST_F(LightViewTest, AnUprightSwipeGoesByTheWholeDragAndTheReleaseStillTellsIt)
{
    const auto detector = SceneObject::Create()->AddComponent<UIDragDetector>();
    std::vector<std::string> heard;
    // Makes a listener that writes down its name, the value it was given and the total sideways
    // drag. Reading the total inside the listener shows that it is not cleared before the release
    // has been told.
    const auto note = [&](const char* kind) {
        return [&heard, detector, kind](float value) {
            heard.push_back(fmt::format("{} {} {}", kind, value, detector->GetTotalDragX()));
        };
    };
    detector->OnDragRight.Add(note("right"));
    detector->OnDragLeft.Add(note("left"));
    detector->OnDragUp.Add(note("up"));
    detector->OnDragDown.Add(note("down"));
    const auto drag = [&](std::initializer_list<Vector2> steps) {
        detector->OnPress(true);
        for (const Vector2 step : steps)
            detector->OnDrag(step);
        detector->OnPress(false);
    };
    // The last step of -45 is too short for the default sideways limit, so nothing is heard from
    // this drag.
    drag({{30, 0}, {30, 0}, {-45, 0}});
    // The steps add up to 150 downwards. The value passed on is the last step's 30, and the total
    // sideways drag is 2.
    drag({{0, 60}, {0, 60}, {2, 30}});
    // The drag turns after its first step, so only -60 and -50 count, which is -110 and enough for
    // an upward swipe. Counted from the press it would be -20.
    drag({{0, 90}, {0, -60}, {0, -50}});
    detector->SetDeltaXToSwipe(40);
    // With the limit lowered to 40, a single step of 50 is a swipe.
    drag({{50, 0}});
    EXPECT_THAT(heard, testing::ElementsAre("down 30 2", "up -50 0", "right 50 50"))
        << "sideways by the last step, upright by the whole drag since it last turned";
    EXPECT_EQ(detector->GetTotalDragX(), 0) << "cleared once the release is told";
}

// A counter shows its value cut towards zero and goes on from where it stands; a fill is kept within 0 to 1, its value
// not.
TEST_F(LightViewTest, ACounterRollsOnFromWhereItStandsAndAFillStaysWithinItsEnds)
{
    const auto root = Place(R"(<Box><Label id="Count"/><Sprite id="Bar" sprite="gem"/></Box>)");
    const auto count = root->GetTransform()->Find("Count")->GetObject();
    const auto label = count->GetComponent<Ui::Label>();
    const auto counter = count->AddComponent<TweenNumberText>();
    // -3.7 becomes "-3": the fraction is dropped, where rounding down would give "-4".
    for (const auto& [value, text] : {std::pair{12.9f, "12"}, {-3.7f, "-3"}, {0.0f, "0"}}) {
        counter->SetValue(value);
        EXPECT_EQ(label->Text(), text);
    }
    // The last value set above was 0, so this rolls from 0 to 100 in a second and is somewhere
    // near the middle after half of it.
    TweenValue::Begin<TweenNumberText>(count, 1, 100);
    RunSeconds(0.5);
    const float midway = counter->GetValue();
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 90);
    const auto back = TweenValue::Begin<TweenNumberText>(count, 1, 0);
    EXPECT_EQ(back, counter) << "the same tween, restarted";
    // Begin takes the value showing at that moment as its start, so turning round halfway gives no
    // jump.
    EXPECT_FLOAT_EQ(back->From, midway);

    const auto bar = root->GetTransform()->Find("Bar")->GetObject();
    const auto fill = bar->AddComponent<TweenUISpriteFilledValue>();
    fill->SetValue(1.4f);
    EXPECT_FLOAT_EQ(bar->GetComponent<Ui::Sprite>()->FillAmount(), 1);
    // The value keeps its 1.4 and only the sprite's fill is cut to 1.
    EXPECT_FLOAT_EQ(fill->GetValue(), 1.4f);
}

TEST(LightTexts, TimesAndBlends)
{
    // The two largest units are shown: 93784 s is 1 day, 2 hours, 3 minutes and 4 seconds, and
    // gives "1d 2hr " with its trailing space. Exactly zero has a text of its own, while half a
    // second holds no whole unit and gives an empty one.
    const std::pair<double, const char*> times[] = {
        {0, "Expiring soon"}, {93784, "1d 2hr "}, {7509, "2hr 5m "}, {309, "5m 9s"}, {0.5, ""}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(UIViewController::GetTimeDisplay(TimeSpan::FromSeconds(seconds)), text);
    // Part seconds are rounded up, so 3660.2 becomes 3661 and reads 01:01:01. Hours run on past
    // 24. A negative time carries its sign in each part that is not zero: -61 is 0 hours, -1
    // minute and -1 second.
    const std::pair<float, const char*> clocks[] = {{0, "00:00:00"},       {0.2f, "00:00:01"},  {3660.2f, "01:01:01"},
                                                    {360000, "100:00:00"}, {-61, "00:-01:-01"}, {-3661, "-01:-01:-01"}};
    for (const auto& [seconds, text] : clocks)
        EXPECT_EQ(TweenTimerText::ToTimer(seconds), text);
    // A position past either end is folded back inside. 1.2 counts as 0.8, and from 10 to 0 that
    // gives 10 - 8 = 2; -0.2 counts as 0.2 and gives 10 - 2 = 8.
    EXPECT_NEAR(Common::OverLerp::Lerp(1.2f, 10.0f, 0.0f), 2, 1e-4);
    EXPECT_NEAR(Common::OverLerp::Lerp(-0.2f, 10.0f, 0.0f), 8, 1e-4);
}
