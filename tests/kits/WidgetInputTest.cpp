#include "engine/physics/BoxCollider.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/TargetQuery.h"
#include "kits/WidgetTest.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Hierarchy.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Slider.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/Tweeners.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

using WidgetInput = WidgetTest;

namespace {
constexpr Vector2 Middle{640, 360};

class FadeWatcher : public Component {
public:
    void Faded(Handle<Ui::Tweener> tween) { Heard += fmt::format("{};", static_cast<Ui::TweenAlpha&>(*tween).To); }

    std::string Heard;
};
}

DESCRIBE(FadeWatcher)
{
    Base<Component>();
    METHODS(Faded);
}

TEST_F(WidgetInput, TheFrontMostColliderTakesTheTouch)
{
    const char* cases[] = {
        R"(<Button/><Button id="Hit"/>)",
        R"(<Button id="Hit" depth="1"/><Button/>)",
        R"(<Panel depth="1"><Button id="Hit" depth="-7"/></Panel><Button depth="2147483647"/>)",
        R"(<Button id="Hit"/><Canvas order="-1"><Button/></Canvas>)",
        R"(<Canvas><Button id="Hit"/></Canvas><Panel depth="99"><Button/></Panel>)",
        R"(<ScrollView size="200"><Button height="200"/></ScrollView><Button id="Hit"/>)",
        R"(<Button/><Button id="Hit" alpha="0" interactable="false"/>)",
        R"(<Button id="Hit"/><Button scale="0"/><Label text="Over it"/><Panel enabled="false"><Button/></Panel>)",
        R"(<Button id="Hit"/><Box size="40" x="100" clip="true"><Button x="-100"/></Box>)",
    };
    for (const char* xml : cases) {
        const Handle<SceneObject> view = Show(fmt::format("<View>{}</View>", xml));
        EXPECT_EQ(Ui::EventSystem::ObjectAt(Middle), Named("Hit")) << xml;
        DestroyNow(view);
    }
    EXPECT_FALSE(Ui::EventSystem::IsOverUi(Middle));
}

TEST_F(WidgetInput, DepthsCanBeShiftedAtRunTime)
{
    Show(R"(<View><Panel id="Back"><Button id="A"/></Panel><Panel id="Front"><Button id="B"/></Panel>
                  <Panel id="Twin" size="1" x="-500"/></View>)");
    EXPECT_EQ(Ui::ShiftDepths(Named("Back"), 1), Ui::Shifted::Panels);
    EXPECT_EQ(Ui::ShiftDepths(Named("B"), 5), Ui::Shifted::Widgets);
    EXPECT_EQ(Ui::EventSystem::ObjectAt(Middle), Named("A"));
    EXPECT_EQ(Ui::ShiftDepths(Named("Back"), 2147483647), Ui::Shifted::Panels);
    EXPECT_EQ(Get<Ui::Panel>("Back")->Depth(), 2147483647);

    // Renumbering keeps the order and the ties.
    Get<Ui::Panel>("Front")->SetDepth(-7);
    Get<Ui::Panel>("Twin")->SetDepth(-7);
    Ui::NormalizePanelDepths();
    EXPECT_EQ(Get<Ui::Panel>("Front")->Depth(), 0);
    EXPECT_EQ(Get<Ui::Panel>("Twin")->Depth(), 0);
    EXPECT_EQ(Get<Ui::Panel>("Back")->Depth(), 1);
    EXPECT_EQ(Ui::EventSystem::ObjectAt(Middle), Named("A"));
    Get<Ui::Widget>("Front")->SetDepth(-3);
    Ui::NormalizeWidgetDepths(Named("Front"));
    EXPECT_EQ(Get<Ui::Widget>("Front")->Depth(), 0);
    EXPECT_EQ(Get<Ui::Widget>("B")->Depth(), 1);
}

TEST_F(WidgetInput, SwitchesStopTheKitButNotCanvases)
{
    Show(R"(<View><Button id="Kit" x="-100"/><Canvas><Button id="Light" x="100" text="Light"/></Canvas></View>)");
    std::string clicks;
    Get<Ui::Button>("Kit")->Clicked.Add([&] { clicks += 'k'; });
    Get<Ui::Button>("Light")->Clicked.Add([&] { clicks += 'c'; });
    const std::string tapBoth = "tap 540,360\ntap \"Light\"";
    Play(tapBoth);
    Ui::InputCamera::ForLayer(Layers::UI)->UseMouse = false;
    Play(tapBoth);
    Ui::InputCamera::Main()->UseMouse = true;
    Ui::EventSystem::SetEnabled(false);
    Play(tapBoth);
    Get<Ui::Button>("Light")->SetInteractable(false);
    Play("tap 740,360");
    EXPECT_EQ(clicks, "kccc");
}

TEST_F(WidgetInput, AKitLayerThatTakesNoTouchesStillCoversACanvasBelow)
{
    // A popup of the kit drawn over a canvas screen, as the unlock popup over dress-up or a leaving popup over the
    // order screen: while the kit takes no touches, a tap on the popup goes no further, and beside it the canvas
    // still takes its own.
    Show(R"(<View><Canvas order="-1"><Button id="Under" size="600" text="Under"/></Canvas>
                  <Button id="Over" size="200"/></View>)");
    std::string clicks;
    Get<Ui::Button>("Under")->Clicked.Add([&] { clicks += 'u'; });
    Get<Ui::Button>("Over")->Clicked.Add([&] { clicks += 'o'; });
    const std::string tapOverAndBeside = "tap 640,360\ntap 900,360";
    Play(tapOverAndBeside);
    for (const bool mouse : {true, false}) {
        const Handle<Ui::InputCamera> camera = Ui::InputCamera::ForLayer(Layers::UI);
        (mouse ? camera->UseMouse : camera->UseTouch) = false;
        Play(tapOverAndBeside);
        EXPECT_EQ(Ui::EventSystem::ObjectAt(Middle), Named("Over")) << "hit tests still see the popup";
        // Its input back, the popup takes the next press at once: the screen has not changed under it.
        camera->UseMouse = camera->UseTouch = true;
    }
    // On a desktop the mouse is the finger: with only touches off, the popup still takes the mouse.
    EXPECT_EQ(clicks, "ouuou");
}

TEST_F(WidgetInput, ADragReportsItsStepsAndDropsButDoesNotClick)
{
    Show(R"(<View><Box id="From" size="50" x="-100"/><Box id="To" size="50" x="100"/></View>)");
    std::string events;
    Vector2 dragged;
    Ui::EventListener& from = *Ui::EventListener::Get(Named("From"));
    from.Pressed.Add([&](auto, bool down) { events += down ? "down " : "up "; });
    from.DragStarted.Add([&](auto) { events += "start "; });
    from.Clicked.Add([&](auto) { events += "click "; });
    from.Dragged.Add([&](auto, Vector2 delta) { dragged += delta; });
    Ui::EventListener::Get(Named("To"))->Dropped.Add([&](auto, const Handle<SceneObject>& dropped) {
        events += dropped->Name();
    });
    Play("drag From To");
    EXPECT_EQ(events, "down start up From");
    EXPECT_NEAR(dragged.X, 200, 1);
}

TEST_F(WidgetInput, AScreenMayDestroyItselfInItsOwnHandlers)
{
    for (const bool onPress : {false, true}) {
        const Handle<SceneObject> view = Show(R"(<Popup><ScrollView><Toggle id="A" text="Go"/></ScrollView></Popup>)");
        Ui::TweenScale::Begin(Named("A"), 5, Vector3::One * 1.1f);
        if (onPress)
            Ui::EventListener::Get(Named("A"))->Pressed.Add([view](auto, bool) { DestroyNow(view); });
        Get<Ui::Button>("A")->Clicked.Add([view] { DestroyNow(view); });
        Play("tap A\nrun 0.5\ngone A 0");
        EXPECT_FALSE(view);
    }
}

TEST_F(WidgetInput, OneToggleOfAGroupIsOn)
{
    Show(R"(<Column><Row><Tab id="A" on="true"/><Tab id="B"/></Row><Row><Tab id="Other" on="true"/></Row></Column>)");
    std::string changes;
    for (const char* name : {"A", "B", "Other"})
        Get<Ui::Toggle>(name)->Changed.Add(
            [&](bool on) { changes += Ui::Toggle::Current()->Name() + (on ? "+" : "-"); });
    Play("tap B\ntap B");
    Get<Ui::Toggle>("B")->SetOn(true);
    EXPECT_EQ(changes, "A-B+");
    Named("A")->SetActive(false);
    EXPECT_EQ(Ui::Toggle::Active().size(), 2u);
}

TEST_F(WidgetInput, ASliderFollowsThePointerAndClamps)
{
    const Handle<Ui::Slider> slider = Show(R"(<Slider width="200"/>)")->GetComponent<Ui::Slider>();
    Play("tap 690,360");
    EXPECT_NEAR(slider->GetValue(), 0.75f, 0.01f);
    Play("drag 640,360 1000,100");
    EXPECT_EQ(slider->GetValue(), 1);
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(WidgetInput, StateColoursShowAtOnceOnTheTarget)
{
    Show(R"(<Button id="A"><Icon id="Star" sprite="star"/></Button>)");
    Ui::Button& button = *Get<Ui::Button>("A");
    button.SetTarget(Named("Star"));
    button.SetNormalColor(Color::Red);
    button.SetDisabledColor(Color::Blue);
    EXPECT_EQ(Get<Ui::Widget>("Star")->GetColor(), Color::Red);
    button.SetInteractable(false);
    EXPECT_EQ(Get<Ui::Widget>("Star")->GetColor(), Color::Blue);
}

TEST_F(WidgetInput, BeginningATweenAgainReplacesTheRunningOne)
{
    const Handle<SceneObject> box = Show(R"(<Box size="10"/>)");
    std::string finished;
    Ui::TweenPosition::Begin(box, 1, {100, 0, 0})->Finished.Add([&] { finished += "first"; });
    RunSeconds(0.5);
    EXPECT_NEAR(box->GetTransform()->LocalPosition().X, 50, 4);
    Ui::TweenPosition::Begin(box, 1, {0, 30, 0})->Finished.Add([&] { finished += "second"; });
    RunSeconds(2);
    EXPECT_EQ(box->GetTransform()->LocalPosition(), (Vector3{0, 30, 0}));
    EXPECT_EQ(finished, "second");
}

TEST_F(WidgetInput, ScriptsSeeBothFamilies)
{
    Show(R"(<View><Label id="Kit" text="Kit text" y="100"/>
                  <Canvas><Button id="Light" text="Canvas text"/></Canvas></View>)");
    int clicks = 0;
    Get<Ui::Button>("Light")->Clicked.Add([&] { ++clicks; });
    const std::string tree =
        Play("wait \"Kit text\" 0\nwait \"Canvas text\" 0\nexpect Light Canvas text\ntap Light\ntree");
    EXPECT_THAT(tree, testing::HasSubstr("/Kit 606,248 67x24 \"Kit text\"\n"));
    EXPECT_THAT(tree, testing::HasSubstr("/Canvas/Light/Label 586,348 109x24 \"Canvas text\"\n"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetInput, AKitTweenWaitsPlaysBackAndTellsItsReceiver)
{
    const Handle<SceneObject> box = Show(R"(<Box size="10" color="rose"/>)");
    const Handle<Ui::Widget> widget = box->GetComponent<Ui::Widget>();
    const Handle<FadeWatcher> watcher = SceneObject::Create()->AddComponent<FadeWatcher>();
    const Handle<Ui::TweenAlpha> fade = box->AddComponent<Ui::TweenAlpha>();
    fade->To = 0;
    fade->Delay = 0.5f;
    fade->Group = -3;
    fade->EventReceiver = watcher->GetObject();
    fade->CallWhenFinished = "Faded";
    RunSeconds(1);
    EXPECT_NEAR(widget->Alpha(), 0.5f, 0.05f);
    fade->PlayReverse();
    RunSeconds(1);
    EXPECT_EQ(widget->Alpha(), 1);
    EXPECT_EQ(watcher->Heard, "0;");
    EXPECT_FALSE(fade->IsEnabled());

    // Only a tween of group 0 is begun again; the new one forgets the receiver.
    Ui::TweenAlpha::Begin(box, 0.2f, 0.25f);
    EXPECT_EQ(box->GetComponents<Ui::TweenAlpha>().size(), 2u);
    RunSeconds(0.5);
    EXPECT_EQ(widget->Alpha(), 0.25f);
    EXPECT_EQ(watcher->Heard, "0;");
    fade->ResetToBeginning();
    EXPECT_EQ(widget->Alpha(), 0);
}

// A script's tap counts only where the player's would reach what it names: a button takes one on its label, but a
// panel that only keeps touches from what lies behind it takes none for a button that takes no touch, nor for a plain
// label on it, nor does a button that is switched off. The failure says what the touch reaches instead.
TEST_F(WidgetInput, AScriptTapCountsOnlyWhereTheTouchReachesWhatItNames)
{
    Show(R"(<View><Box id="Back" size="600" blocks="true">
                    <Button id="Live" text="Live" y="100"/>
                    <Button id="Shown" text="Shown" y="-100"/>
                    <Button id="Off" text="Off" x="200" interactable="false"/>
                    <Label id="Note" text="Note" x="-200"/></Box></View>)");
    Named("Shown")->GetComponent<BoxCollider>()->SetEnabled(false);
    RunFrames(2);
    int clicks = 0;
    Get<Ui::Button>("Live")->Clicked.Add([&] { ++clicks; });
    Play("tap \"Live\"\ntap Live");
    EXPECT_EQ(clicks, 2);
    const std::pair<const char*, const char*> misses[] = {
        {"tap Shown", "Shown takes no touch: one there reaches UI Root//Back, which holds it"},
        {"tap \"Shown\"", "\"Shown\" takes no touch: one there reaches UI Root//Back, which holds it"},
        {"tap \"Note\"", "\"Note\" takes no touch: one there reaches UI Root//Back, which holds it"},
        {"tap \"Off\"", "\"Off\" takes no touch: one there reaches UI Root//Back/Off, which holds it"},
    };
    for (const auto& [line, complaint] : misses)
        EXPECT_THAT([&] { Play(line); }, testing::ThrowsMessage<ScriptError>(testing::HasSubstr(complaint))) << line;
    EXPECT_EQ(clicks, 2);
}

// A second press on the button that opened a popup, while the popup's first moment runs, was aimed at the button: it
// does nothing, where it would reach the popup's shade and close the popup again. A moment later the shade takes a
// press there and closes the popup, and a button that stays in front takes each of two quick presses.
TEST_F(WidgetInput, ASecondPressOnAPopupsOpenerWhileItOpensDoesNothing)
{
    Show(R"(<View><Button id="Opener" text="Open" size="100" x="-400"/>
                  <Button id="Counter" text="Count" size="100" x="400"/>
                  <Box id="Popup" anchor="fill" active="false">
                    <Button id="Shade" anchor="fill"/>
                    <Box id="Frame" size="300" blocks="true"/>
                  </Box></View>)");
    const Handle<SceneObject> popup = Named("Popup");
    const auto middleOf = [](const char* name) {
        return TargetQuery(ScriptLine::Parse(fmt::format("tap \"{}\"", name)).Arguments.at(0))
            .Matches()
            .at(0)
            .Area.Center();
    };
    const Vector2 opener = middleOf("Open"), counter = middleOf("Count");
    int counted = 0;
    Get<Ui::Button>("Opener")->Clicked.Add([&] { popup->SetActive(true); });
    Get<Ui::Button>("Shade")->Clicked.Add([&] { popup->SetActive(false); });
    Get<Ui::Button>("Counter")->Clicked.Add([&] { ++counted; });
    const auto press = [this](Vector2 point) {
        Input::Post(InputEvent::MouseMove{point});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(1);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(1);
    };
    RunFrames(2);

    for (const double later : {0.1, 0.25}) {
        press(opener);
        ASSERT_TRUE(popup->IsActiveSelf());
        RunSeconds(later);
        press(opener);
        EXPECT_TRUE(popup->IsActiveSelf()) << "pressed again " << later << " s later";
        RunSeconds(0.5);
        press(opener);
        EXPECT_FALSE(popup->IsActiveSelf()) << "a moment later, the shade closes it";
        RunSeconds(0.5);
    }

    press(counter);
    RunFrames(2);
    press(counter);
    EXPECT_EQ(counted, 2);
}

// A press that closes a dialog and opens the next in its place leaves the next one's button to a quick press: what the
// press reached has gone, so nothing came over it, and a run of dialogs is tapped through as quickly as it comes.
TEST_F(WidgetInput, AQuickPressReachesTheNextDialogThatCameInThePlaceOfTheLast)
{
    Show(R"(<View><Box id="First" anchor="fill"><Button id="Next" text="Next" size="100"/></Box>
                  <Box id="Second" anchor="fill" active="false"><Button id="Done" text="Done" size="100"/></Box>
                  </View>)");
    const Handle<SceneObject> first = Named("First"), second = Named("Second");
    int done = 0;
    Get<Ui::Button>("Next")->Clicked.Add([&] {
        first->SetActive(false);
        second->SetActive(true);
    });
    Get<Ui::Button>("Done")->Clicked.Add([&] { ++done; });
    const auto press = [this] {
        Input::Post(InputEvent::MouseMove{Middle});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(1);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(1);
    };
    RunFrames(2);

    press();
    ASSERT_TRUE(second->IsActiveSelf());
    RunFrames(2);
    press();
    EXPECT_EQ(done, 1) << "taken at once, two frames after it came";
}
