#include "engine/input/Input.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "kits/gestures/TransformInteractor.h"
#include "runtime/reflection/Describe.h"
#include "support/engine/EngineTest.h"

namespace {

class GestureEar : public Component {
public:
    std::string Heard;
    Ptr<DragGesture> Drag;
    float Pinched = 0;
    float Twisted = 0;

    void OnFingerTap() { Heard += "tap "; }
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

DESCRIBE(GestureEar)
{
    Base<Component>();
    METHODS(OnFingerTap, OnFingerLongPress, OnFingerPinch, OnFingerTwist, OnFingerDrag);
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

TEST_F(GestureTest, AnInteractorIsSelectedMovedAndScaled)
{
    const auto sticker =
        Spawn("<Object><BoxCollider2D/><TransformInteractor/></Object>")->GetComponent<TransformInteractor>();
    Play("drag 640,360 840,260\nzoom 1");
    EXPECT_TRUE(sticker->IsSelected());
    EXPECT_LT(Vector3::Distance(sticker->GetTransform()->Position(), {2, 1, 0}), 0.01f);
    EXPECT_FLOAT_EQ(sticker->GetTransform()->LocalScale().X, 1.1f);
    Play("tap 10,10");
    EXPECT_FALSE(sticker->IsSelected());
}

}
