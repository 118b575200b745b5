#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/script/ScriptLine.h"
#include "kits/gestures/GestureRecognizer.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "kits/gestures/TransformInteractor.h"
#include "kits/grids/TileMatrix.h"
#include "kits/widgets/Root.h"
#include "runtime/reflection/Describe.h"
#include "support/engine/EngineTest.h"

namespace {

/// A continuous gesture of the game's own kind: a finger that rests for three frames.
class RestGesture : public Gesture {};

class RestRecognizer : public GestureRecognizer {
public:
    RestRecognizer() : GestureRecognizer(Kind::Continuous, "OnFingerRest") {}

private:
    Ptr<Gesture> OnBegin(const FingerList&) override { return New<RestGesture>(); }

    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override
    {
        if (fingers.Count() != RequiredFingerCount)
            return GestureState::Failed;
        if (gesture.ElapsedTime >= 0.09f)
            return GestureState::Recognized;
        if (fingers.AverageDistanceFromStart() > ToPixels(0.5f))
            return GestureState::Failed;
        RaiseEvent();
        return GestureState::InProgress;
    }
};

class GestureEar : public Component {
public:
    std::string Heard;
    /// Fingers down and up, and the events of resting fingers: "rest" while in progress, then "rested" or "failed".
    std::string Felt;
    Ptr<DragGesture> Drag;
    float Pinched = 0;
    float Twisted = 0;

    void OnFingerTap() { Heard += "tap "; }
    void OnFingerDown() { Felt += "down "; }
    void OnFingerUp() { Felt += "up "; }

    void OnFingerRest(Ptr<RestGesture> rest)
    {
        Felt += rest->State == GestureState::InProgress   ? "rest "
                : rest->State == GestureState::Recognized ? "rested "
                                                          : "failed ";
    }
    void OnFingerLongPress() { Heard += "long "; }
    void OnFingerPinch(Ptr<PinchGesture> pinch) { Pinched += pinch->Delta; }
    void OnFingerTwist(Ptr<TwistGesture> twist) { Twisted += twist->DeltaRotation; }

    void OnFingerDrag(Ptr<DragGesture> drag)
    {
        Drag = drag;
        if (drag->Phase != GesturePhase::Updated)
            Heard += drag->Phase == GesturePhase::Started  ? "drag "
                     : drag->State == GestureState::Failed ? "failed "
                                                           : "dropped ";
    }
};

}

DESCRIBE(RestRecognizer)
{
    Base<GestureRecognizer>();
}

DESCRIBE(GestureEar)
{
    Base<Component>();
    METHODS(OnFingerTap, OnFingerDown, OnFingerUp, OnFingerRest, OnFingerLongPress, OnFingerPinch, OnFingerTwist,
            OnFingerDrag);
}

namespace {

class GestureTest : public EngineTest {
protected:
    void FingerAt(int id, TouchPhase phase, Vector2 position)
    {
        Input::Post(InputEvent::Finger{id, phase, position});
        RunFrames();
    }

    Handle<SceneObject> World = Spawn(R"(<Object>
        <Object name="Gestures"><GestureSystem/></Object>
        <Object name="Eye" tag="MainCamera" position="0,0,-10">
          <Camera orthographic="true" orthographicSize="3.6"/><ScreenRaycaster/><GestureEar/>
          <TapRecognizer/><LongPressRecognizer/><DragRecognizer/><PinchRecognizer/><TwistRecognizer/>
          <FingerDownRecognizer/><FingerUpRecognizer/><RestRecognizer/>
        </Object>
        <Object name="Shelf"><BoxCollider isTrigger="true"/><GestureEar/></Object>
        <Object name="Rack" position="3,0,0"><BoxCollider/><GestureEar/></Object></Object>)");
    GestureEar& Eye = *Scene::Find("Eye")->GetComponent<GestureEar>();
    GestureEar& Shelf = *Scene::Find("Shelf")->GetComponent<GestureEar>();
    GestureEar& Rack = *Scene::Find("Rack")->GetComponent<GestureEar>();
};

TEST_F(GestureTest, TheMouseIsAFingerAndGesturesGoThreeWays)
{
    int taps = 0;
    const Subscription global =
        GestureSystem::GestureRaised.Subscribe([&](const Ptr<Gesture>& gesture) { taps += gesture.Is<TapGesture>(); });
    Play("tap Shelf\ntap 10,10\nhold Rack 1.2\ndrag Shelf Rack");
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(Eye.Heard, "tap tap long drag dropped ");
    EXPECT_EQ(Shelf.Heard, "tap drag dropped ");
    EXPECT_EQ(Rack.Heard, "long ");
    EXPECT_EQ(Eye.Drag->CurrentSelection, Rack.GetObject());
}

// What walks away between the press and the lift is still the one tapped, not what the finger is over by then; what
// has gone out of sight meanwhile is not.
TEST_F(GestureTest, ATapGoesToWhatTheFingerCameDownOnWhileThatStillShows)
{
    const auto& camera = *Scene::Find("Eye")->GetComponent<Camera>();
    const Vector3 middle = camera.WorldToScreenPoint({0, 0, 0});
    const auto tapWhile = [&](const std::function<void()>& between) {
        Input::Post(InputEvent::MouseMove{{middle.X, middle.Y}});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(2);
        between();
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(2);
    };
    tapWhile([&] {
        Shelf.GetTransform()->SetPosition({-3, 0, 0});
        Rack.GetTransform()->SetPosition({0, 0, 0});
    });
    EXPECT_EQ(Shelf.Heard, "tap ");
    EXPECT_EQ(Rack.Heard, "");
    tapWhile([&] { Rack.GetObject()->SetActive(false); });
    EXPECT_EQ(Eye.Heard, "tap tap ");
    EXPECT_EQ(Shelf.Heard, "tap ") << "nothing under the finger once the rack has gone";
}

TEST_F(GestureTest, AScriptTapsASquareOfAGridByItsRowAndColumnOrWhatStandsOnIt)
{
    // Four rows and three columns facing the eye; the shelf stands in front of square 2,1 and covers all of it.
    Spawn(R"(<Object name="Board" position="-2.5,-1.5,0" rotation="-90,0,0">
          <BoxCollider center="2,0,1.5" size="4,0.02,3"/><GestureEar/>
          <Object name="Squares"><TileMatrix rows="4" columns="3"/></Object></Object>)");
    RunFrames();
    const auto& squares = *Scene::Find("Squares")->GetComponent<TileMatrix>();
    const auto& raycaster = *Scene::Find("Eye")->GetComponent<ScreenRaycaster>();
    for (const TilePlace place : {TilePlace{0, 0}, TilePlace{3, 2}, TilePlace{1, 1}, TilePlace{2, 0}}) {
        Play(fmt::format("tap Board[{},{}]", place.Row, place.Column));
        const auto hit = raycaster.Raycast(Input::MousePosition());
        ASSERT_TRUE(hit && hit->GetObject() == Scene::Find("Board")) << place.Row << "," << place.Column;
        EXPECT_EQ(squares.ClosestTile(hit->Point), place) << place.Row << "," << place.Column;
    }
    EXPECT_EQ(Scene::Find("Board")->GetComponent<GestureEar>()->Heard, "tap tap tap tap ");

    EXPECT_THROW(Play("tap Board[2,1]"), ScriptError) << "covered by the shelf";
    Play("tap Shelf@Board[2,1]");
    EXPECT_EQ(Shelf.Heard, "tap ") << "what stands on the square";
    EXPECT_THROW(Play("tap Rack@Board[2,1]"), ScriptError) << "the rack stands beside the board";
    EXPECT_THROW(Play("wait Board[4,0] 0"), ScriptError) << "outside the grid";
    Play("gone Board[0,3] 0\nwait Board[3,0] 0");
    EXPECT_THROW(Play("tap Board[1]"), ScriptError);
    EXPECT_THROW(Play("tap Shelf[1,1]"), ScriptError) << "no grid there";
}

// A rack's touch box stands round its rail: a table seen through the rail, below it, is the one touched, past the box
// that walkers go round too; the rail is where the ray meets its bar, and the box keeps the touch where nothing behind
// it is met either.
TEST_F(GestureTest, ATouchBoxRoundAnOpenShapeGivesWayToAPieceSeenThroughIt)
{
    const auto quad = [](float left, float right, float bottom, float top) {
        MeshData data;
        data.Positions = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
        data.SubMeshes = {{0, 1, 2, 0, 2, 3}};
        return NewThing<Mesh>(std::move(data));
    };
    Spawn(R"(<Object name="RailPiece" position="-4,0,-3">
          <Object name="RailTouch"><BoxCollider size="2,2,0.2"/><ShapeTouch/></Object>
          <Object name="RailBody" position="0,0,0.3"><BoxCollider size="1.8,1.8,0.2"/></Object>
          <Object name="Bar"><MeshFilter/></Object></Object>)");
    Spawn(R"(<Object name="TablePiece" position="-4,-0.5,0">
          <Object name="TableTouch"><BoxCollider size="1,1,1"/><ShapeTouch/></Object>
          <Object name="Top"><MeshFilter/></Object></Object>)");
    Scene::Find("Bar")->GetComponent<MeshFilter>()->SharedMesh = quad(-1, 1, 0.8f, 1);
    Scene::Find("Top")->GetComponent<MeshFilter>()->SharedMesh = quad(-0.5f, 0.5f, -0.5f, 0.5f);
    RunFrames();
    const auto& raycaster = *Scene::Find("Eye")->GetComponent<ScreenRaycaster>();
    const auto& camera = *Scene::Find("Eye")->GetComponent<Camera>();
    const auto touched = [&](Vector3 world) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        const auto hit = raycaster.Raycast({screen.X, screen.Y});
        return hit && hit->GetObject() ? hit->GetObject()->Name() : std::string();
    };
    EXPECT_EQ(touched({-4, -0.5f, 0}), "TableTouch") << "seen through the rail";
    EXPECT_EQ(touched({-4, 0.9f, 0}), "RailTouch") << "on the bar";
    EXPECT_EQ(touched({-4.8f, -0.5f, 0}), "RailTouch") << "nothing met behind the box";
    EXPECT_EQ(touched({0, 0, 0}), "Shelf") << "a box without the mark takes every touch";
}

TEST_F(GestureTest, TheWheelPinchesAndTheRightButtonTwists)
{
    Play("zoom 4");
    EXPECT_NEAR(GestureSystem::PixelsToCentimetres(Eye.Pinched), 1, 1e-3);
    Input::Post(InputEvent::MousePress{MouseButton::Right, true});
    Input::Post(InputEvent::MouseMove{{640 + 96, 360}});
    Input::Post(InputEvent::MousePress{MouseButton::Right, false});
    RunFrames(4);
    EXPECT_NEAR(Eye.Twisted, 25.4, 1e-3);
    EXPECT_EQ(Eye.Heard, "");
}

// A list or panel under the mouse keeps its wheel and its right drag: neither zooms nor turns the world behind it, and
// once it has gone both reach the world again.
TEST_F(GestureTest, TheWheelAndTheRightButtonOverAPanelLeaveTheWorldAlone)
{
    const Handle<SceneObject> panel = Spawn(R"(<Button size="400x400"/>)", Ui::Root::Create()->GetTransform());
    RunFrames(2);
    const auto wheelAndTurn = [&] {
        Input::Post(InputEvent::MouseMove{{640, 360}});
        Input::Post(InputEvent::Wheel{{0, 4}});
        RunFrames(4);
        Input::Post(InputEvent::MousePress{MouseButton::Right, true});
        Input::Post(InputEvent::MouseMove{{640 + 96, 360}});
        RunFrames();
        Input::Post(InputEvent::MousePress{MouseButton::Right, false});
        RunFrames(4);
    };
    wheelAndTurn();
    EXPECT_EQ(Eye.Pinched, 0);
    EXPECT_EQ(Eye.Twisted, 0);
    DestroyNow(panel);
    RunFrames(2);
    wheelAndTurn();
    EXPECT_GT(Eye.Pinched, 0);
    EXPECT_NEAR(Eye.Twisted, 25.4, 1e-3);
}

TEST_F(GestureTest, AScriptTurnStartsBesideAWidgetInTheMiddleAndFailsWhenAllIsCovered)
{
    // Two frames for each change: a widget that the player has not yet seen drawn twice still keeps touches away.
    const Handle<SceneObject> badge = Spawn(R"(<Button size="100x100"/>)", Ui::Root::Create()->GetTransform());
    RunFrames(2);
    Play("turn 96");
    EXPECT_NEAR(Eye.Twisted, 25.4, 1e-3);
    DestroyNow(badge);
    Spawn(R"(<Button size="fill"/>)", Ui::Root::Create()->GetTransform());
    RunFrames(2);
    EXPECT_THROW(Play("turn 96"), ScriptError);
    EXPECT_NEAR(Eye.Twisted, 25.4, 1e-3);
}

TEST_F(GestureTest, ADragStaysWithItsObjectRestsAndFailsOnASecondFinger)
{
    FingerAt(1, TouchPhase::Began, {640, 360});
    FingerAt(1, TouchPhase::Moved, {660, 360});
    Eye.GetComponent<ScreenRaycaster>()->IgnoreLayerMask = Layers::Everything;
    FingerAt(1, TouchPhase::Moved, {700, 360});
    EXPECT_EQ(Eye.Drag->DeltaMove, (Vector2{40, 0}));
    RunFrames();
    EXPECT_EQ(Eye.Drag->DeltaMove, Vector2::Zero);

    FingerAt(2, TouchPhase::Began, {800, 360});
    FingerAt(2, TouchPhase::Moved, {900, 360});
    const float pinchedBefore = Eye.Pinched;
    FingerAt(2, TouchPhase::Moved, {700, 660});
    EXPECT_NEAR(Eye.Pinched - pinchedBefore, 100, 1e-3);
    FingerAt(2, TouchPhase::Moved, {400, 360});
    EXPECT_NEAR(Eye.Twisted, 90, 1e-3);
    FingerAt(2, TouchPhase::Ended, {400, 360});
    FingerAt(1, TouchPhase::Ended, {700, 360});
    EXPECT_EQ(Shelf.Heard, "drag failed ");
}

// A continuous gesture is heard when it starts, in every frame that its recogniser raises it, and when it is
// recognised or fails; a discrete one only when it is recognised. All go to the global event too.
TEST_F(GestureTest, AGameRecogniserRaisesOnEveryChangeOfStateBesideFingersDownAndUp)
{
    std::vector<std::pair<GesturePhase, GestureState>> raised;
    const Subscription global = GestureSystem::GestureRaised.Subscribe([&](const Ptr<Gesture>& gesture) {
        if (gesture.Is<RestGesture>())
            raised.emplace_back(gesture->Phase, gesture->State);
    });
    FingerAt(1, TouchPhase::Began, {300, 300});
    RunFrames(5);
    FingerAt(1, TouchPhase::Ended, {300, 300});
    EXPECT_EQ(Eye.Felt, "down rest rest rest rested up ");
    EXPECT_EQ(raised.front(), std::pair(GesturePhase::Started, GestureState::InProgress));
    EXPECT_EQ(raised.back(), std::pair(GesturePhase::Ended, GestureState::Recognized));

    Eye.Felt.clear();
    FingerAt(1, TouchPhase::Began, {300, 300});
    FingerAt(1, TouchPhase::Moved, {300 + GestureRecognizer::ToPixels(0.6f), 300});
    FingerAt(1, TouchPhase::Ended, {300, 300});
    FingerAt(1, TouchPhase::Began, {300, 300});
    FingerAt(2, TouchPhase::Began, {400, 300});
    FingerAt(2, TouchPhase::Ended, {400, 300});
    FingerAt(1, TouchPhase::Ended, {300, 300});
    EXPECT_EQ(Eye.Felt, "down rest failed up down rest failed up ");
    EXPECT_EQ(raised.back(), std::pair(GesturePhase::Ended, GestureState::Failed));

    Eye.Felt.clear();
    FingerAt(1, TouchPhase::Began, {300, 300});
    FingerAt(1, TouchPhase::Canceled, {300, 300});
    RunFrames();
    EXPECT_EQ(Eye.Felt, "down rest failed ");
}

TEST_F(GestureTest, TouchesThatComeDownOnTheUiNeverArrive)
{
    const Handle<SceneObject> panel = Spawn("<View><Button/></View>", Ui::Root::Create()->GetTransform());
    RunFrames();
    const auto touch = [&](Vector2 from, Vector2 to) {
        FingerAt(1, TouchPhase::Began, from);
        FingerAt(1, TouchPhase::Moved, to);
        FingerAt(1, TouchPhase::Ended, to);
    };
    touch({640, 360}, {640, 360});
    touch({640, 360}, {900, 360});
    EXPECT_EQ(Eye.Heard + Eye.Felt, "");
    touch({900, 360}, {640, 360});
    EXPECT_EQ(Eye.Heard, "drag dropped ");
    // Where the panel showed in the frames last drawn, the world takes nothing yet.
    DestroyNow(panel);
    touch({640, 360}, {640, 360});
    EXPECT_EQ(Shelf.Heard, "");
    RunFrames(2);
    touch({640, 360}, {640, 360});
    EXPECT_EQ(Shelf.Heard, "tap ");
}

// A cover that went by itself, as the shield of a popup that closes on its own, keeps the world from a touch for a
// moment after it has gone: the player aimed that touch at the popup. A button that went holds it back no longer than
// the frames last drawn (above).
TEST_F(GestureTest, ACoverThatWentByItselfKeepsTheWorldFromATouchAMomentLonger)
{
    const Handle<SceneObject> shield =
        Spawn(R"(<View><Box anchor="fill" blocks="true"/></View>)", Ui::Root::Create()->GetTransform());
    RunFrames(2);
    const auto tap = [&] {
        FingerAt(1, TouchPhase::Began, {640, 360});
        FingerAt(1, TouchPhase::Ended, {640, 360});
    };
    tap();
    DestroyNow(shield);
    RunFrames(3);
    tap();
    EXPECT_EQ(Shelf.Heard, "") << "a touch a tenth of a second after the cover went";
    RunSeconds(0.5);
    tap();
    EXPECT_EQ(Shelf.Heard, "tap ");
}

// A widget that came over a finger held on the world, such as a popup, takes its release, even one that has gone
// again by then: no tap reaches the world. A drag under way ends as ever, and every lift is still felt.
TEST_F(GestureTest, AWidgetThatCameOverAHeldFingerTakesItsTapButNeitherItsDragNorItsLift)
{
    const auto root = Ui::Root::Create()->GetTransform();
    const auto lifts = [&] {
        int count = 0;
        for (auto at = Eye.Felt.find("up "); at != std::string::npos; at = Eye.Felt.find("up ", at + 1))
            ++count;
        return count;
    };
    for (const bool goneBeforeTheRelease : {false, true}) {
        FingerAt(1, TouchPhase::Began, {640, 360});
        Handle<SceneObject> popup = Spawn(R"(<Button size="fill"/>)", root);
        RunFrames(1);
        if (goneBeforeTheRelease)
            DestroyNow(std::exchange(popup, nullptr)), RunFrames(2);
        FingerAt(1, TouchPhase::Ended, {640, 360});
        if (popup)
            DestroyNow(popup);
        RunFrames(2);
        EXPECT_EQ(Shelf.Heard + Eye.Heard, "") << goneBeforeTheRelease;
    }
    EXPECT_EQ(lifts(), 2);

    FingerAt(1, TouchPhase::Began, {900, 360});
    FingerAt(1, TouchPhase::Moved, {960, 360});
    const Handle<SceneObject> popup = Spawn(R"(<Button size="fill"/>)", root);
    RunFrames(1);
    FingerAt(1, TouchPhase::Moved, {1000, 360});
    FingerAt(1, TouchPhase::Ended, {1000, 360});
    EXPECT_EQ(Eye.Heard, "drag dropped ");
    EXPECT_EQ(lifts(), 3);
    DestroyNow(popup);
    RunFrames(2);
    FingerAt(1, TouchPhase::Began, {640, 360});
    FingerAt(1, TouchPhase::Ended, {640, 360});
    EXPECT_EQ(Shelf.Heard, "tap ") << "a touch that nothing came over";
}

TEST_F(GestureTest, FilteredTouchesAndASwitchedOffSystemRaiseNothingNew)
{
    GestureSystem::TouchFilter = [](int, Vector2 position) { return position.X > 100; };
    Play("tap 50,50");
    FingerAt(1, TouchPhase::Began, {640, 360});
    FingerAt(1, TouchPhase::Moved, {660, 360});
    Scene::Find("Gestures")->SetActive(false);
    Play("tap 640,360");
    EXPECT_EQ(Eye.Heard, "drag failed ");
}

TEST_F(GestureTest, AnInteractorIsSelectedMovedTurnedAndScaled)
{
    const auto sticker =
        Spawn("<Object><BoxCollider2D/><TransformInteractor/></Object>")->GetComponent<TransformInteractor>();
    Play("drag 640,360 840,260\nzoom 1");
    EXPECT_TRUE(sticker->IsSelected());
    EXPECT_LT(Vector3::Distance(sticker->GetTransform()->Position(), {2, 1, 0}), 0.01f);
    EXPECT_FLOAT_EQ(sticker->GetTransform()->LocalScale().X, 1.1f);
    Play("tap 10,10");
    EXPECT_FALSE(sticker->IsSelected());

    const Vector2 middle = Camera::Main()->WorldToScreenPoint(sticker->GetTransform()->Position()).XY();
    FingerAt(1, TouchPhase::Began, middle);
    FingerAt(2, TouchPhase::Began, middle + Vector2{100, 0});
    FingerAt(2, TouchPhase::Moved, middle + Vector2{0, 200});
    EXPECT_TRUE(sticker->IsSelected());
    EXPECT_NEAR(sticker->GetTransform()->EulerAngles().Z, 90, 0.01);
    EXPECT_NEAR(sticker->GetTransform()->LocalScale().X, 2.2f, 1e-4);
    sticker->Unselect();
    EXPECT_FALSE(sticker->IsSelected());
}

}
