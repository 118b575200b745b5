#include "engine/render/Camera.h"
#include "engine/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "support/engine/EngineTest.h"
#include "world/camera/CameraController.h"
#include "world/camera/GestureForwardEvents.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Vessa::Simulation::CameraController;

/// The boutique's camera over a floor of 8 by 10, at the start of a boutique's framing.
class CameraTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Controller = Spawn(R"(<Object tag="MainCamera"><Camera fieldOfView="60"/>
            <CameraController cameras="." autoPanningSensitivity="true" initialDistance="10"/></Object>)")
                         ->GetComponent<CameraController>();
        Controller->MoveArea =
            Spawn(R"(<Object><BoxCollider center="4, 0, 5" size="10, 4, 12"/></Object>)")->GetComponent<BoxCollider>();
        Controller->FlyTo({4, 0, 5}, false);
        RunFrames(2);
    }

    template <class G> Ptr<G> Gesture(GesturePhase phase)
    {
        auto gesture = New<G>();
        gesture->Phase = phase;
        return gesture;
    }

    Handle<CameraController> Controller;
};

TEST_F(CameraTest, ADragPansAPinchZoomsAndATwistTurnsWithinTheirLimits)
{
    const Vector3 start = Controller->TargetPosition();
    auto drag = Gesture<DragGesture>(GesturePhase::Started);
    Controller->OnFingerDrag(drag);
    drag->Phase = GesturePhase::Updated;
    drag->DeltaMove = {-40, 0};
    RunFrames(1);
    drag->DeltaMove = {};
    drag->Phase = GesturePhase::Ended;
    Controller->OnFingerDrag(drag);
    RunFrames(30);
    const Vector3 panned = Controller->TargetPosition();
    EXPECT_GT((panned - start).Magnitude(), 0.1f);
    // Far drags stop at the edge of the boutique.
    Controller->OnFingerDrag(Gesture<DragGesture>(GesturePhase::Started));
    for (int frame = 0; frame < 60; ++frame)
        Controller->SetIdealPosition({100, 0, 100}), RunFrames(1);
    EXPECT_LE(Controller->TargetPosition().X, 9.001f);
    EXPECT_LE(Controller->TargetPosition().Z, 11.001f);

    auto pinch = Gesture<PinchGesture>(GesturePhase::Started);
    Controller->OnFingerPinch(pinch);
    pinch->Phase = GesturePhase::Updated;
    pinch->Delta = 200;
    Controller->OnFingerPinch(pinch);
    EXPECT_LT(Controller->IdealDistance(), 10);
    EXPECT_GE(Controller->IdealDistance(), Controller->MinDistance);

    const float yaw = Controller->IdealYaw();
    auto twist = Gesture<TwistGesture>(GesturePhase::Started);
    Controller->OnFingerTwist(twist);
    twist->Phase = GesturePhase::Updated;
    twist->DeltaRotation = 30;
    Controller->OnFingerTwist(twist);
    EXPECT_NE(Controller->IdealYaw(), yaw);
    RunFrames(60);
    EXPECT_NEAR(Controller->Yaw, Controller->IdealYaw(), 0.5f);

    // The cameras follow the target from the distance, looking at it.
    const auto camera = Controller->GetTransform();
    EXPECT_NEAR((camera->Position() - Controller->TargetPosition()).Magnitude(), Controller->Distance(), 0.01f);
    const auto& state = Controller->CalculatedState();
    EXPECT_NEAR((state.desiredPosition - camera->Position()).Magnitude(), 0, 0.0001f);
    EXPECT_NEAR((state.lookAtPosition - Controller->TargetPosition()).Magnitude(), 0, 0.0001f);
    EXPECT_FALSE(state.hasCollisionHit);
}

TEST_F(CameraTest, AFlightGlidesToItsPointWithoutInputAndGivesInputBackAtTheEdgeOfTheBoutique)
{
    const Vector3 start = Controller->TargetPosition();
    Controller->FlyTo({6, 0, 7}, true);
    RunFrames(1);
    EXPECT_FALSE(Controller->AllowUserInput) << "a drag would fight the flight";
    const Vector3 early = Controller->TargetPosition();
    EXPECT_GT((early - start).Magnitude(), 0.01f);
    EXPECT_LT((early - start).Magnitude(), (Vector3{6, 0, 7} - start).Magnitude()) << "it glides, it does not jump";
    RunFrames(90);
    EXPECT_NEAR((Controller->TargetPosition() - Vector3{6, 0, 7}).Magnitude(), 0, 0.02f);
    EXPECT_TRUE(Controller->AllowUserInput);

    // A piece at the far edge: the flight stops where the boutique's move area ends, and does not hold input back.
    Controller->FlyTo({40, 0, 40}, true);
    RunFrames(120);
    EXPECT_LE(Controller->TargetPosition().X, 9.001f);
    EXPECT_LE(Controller->TargetPosition().Z, 11.001f);
    EXPECT_TRUE(Controller->AllowUserInput);
}

// With a panel along the bottom of the screen, as the decorate catalogue, the floor is framed above it: what the camera
// looks at shows in the middle of what the panel leaves, and a piece dragged to just over the panel's edge pans the
// camera as at the screen's own edge, where before it stayed still until the finger was deep under the panel. Without
// the panel the middle is the screen's again.
TEST_F(CameraTest, APanelAlongTheBottomFramesTheFloorAboveItAndAPieceDraggedTowardsItPans)
{
    const auto camera = Controller->GetComponent<Camera>();
    const auto shown = [&] { return camera->WorldToViewportPoint(Controller->TargetPosition()); };
    EXPECT_NEAR(shown().Y, 0.5f, 0.01f);
    Controller->SetCoveredBelow(0.4f);
    RunFrames(1);
    EXPECT_LT(shown().Y, 0.65f) << "it glides there";
    RunFrames(60);
    EXPECT_NEAR(shown().X, 0.5f, 0.01f);
    EXPECT_NEAR(shown().Y, 0.7f, 0.01f);
    EXPECT_NEAR((Controller->GetTransform()->Position() - Controller->TargetPosition()).Magnitude(),
                Controller->Distance(), 0.5f)
        << "as far away as before";

    const auto piece = Spawn("<Object/>");
    piece->AddComponent<GestureForwardEvents>()->onFingerDrag = true;
    Controller->Selection = piece;
    auto drag = Gesture<DragGesture>(GesturePhase::Started);
    drag->StartSelection = drag->CurrentSelection = piece;
    drag->Position = camera->ViewportToScreenPoint({0.5f, 0.45f, 0}).XY();
    Controller->OnFingerDrag(drag);
    drag->Phase = GesturePhase::Updated;
    const Vector3 before = Controller->TargetPosition();
    RunFrames(15);
    const Vector3 panned = Controller->TargetPosition();
    EXPECT_GT((panned - before).Magnitude(), 0.1f);
    EXPECT_GT(camera->WorldToViewportPoint(before).Y, 0.7f) << "what lay under the panel comes up";

    // Higher up, in the middle of what shows, the piece moves alone.
    drag->Position = camera->ViewportToScreenPoint({0.5f, 0.7f, 0}).XY();
    RunFrames(30);
    const Vector3 still = Controller->TargetPosition();
    RunFrames(5);
    EXPECT_NEAR((Controller->TargetPosition() - still).Magnitude(), 0, 0.001f);
    drag->Phase = GesturePhase::Ended;
    Controller->OnFingerDrag(drag);
    Controller->Selection = {};

    Controller->SetCoveredBelow(0);
    RunFrames(60);
    EXPECT_NEAR(shown().Y, 0.5f, 0.01f);
}

// A pan goes across the floor along the camera's heading, however the camera is turned and tilted: the panning plane
// lies level under it.
TEST_F(CameraTest, APanMovesTheTargetLevelAlongTheCamerasHeading)
{
    Controller->SetIdealYaw(100);
    Controller->SetIdealPitch(60);
    RunFrames(90);
    EXPECT_NEAR(Vector3::Dot(Controller->PanningPlane->Up(), Vector3::Up), 1, 0.001f);

    const Vector3 start = Controller->TargetPosition();
    auto drag = Gesture<DragGesture>(GesturePhase::Started);
    Controller->OnFingerDrag(drag);
    drag->Phase = GesturePhase::Updated;
    drag->DeltaMove = {-20, 0};
    RunFrames(1);
    drag->Phase = GesturePhase::Ended;
    Controller->OnFingerDrag(drag);
    const Vector3 moved = Controller->TargetPosition() - start;
    ASSERT_GT(moved.Magnitude(), 0.01f);
    EXPECT_NEAR(moved.Y, 0, 0.0001f);
    EXPECT_NEAR(Vector3::Dot(moved.Normalized(), Controller->GetTransform()->Right()), 1, 0.001f)
        << "the floor follows the finger to the left";
}

// A selection dragged near an edge of the screen pans towards it, but only while the finger is over something in the
// boutique; away from the edges it pans nothing.
TEST_F(CameraTest, ADraggedSelectionPansAtTheEdgesOnlyOverSomething)
{
    const auto camera = Controller->GetComponent<Camera>();
    const auto piece = Spawn("<Object/>");
    piece->AddComponent<GestureForwardEvents>()->onFingerDrag = true;
    Controller->Selection = piece;
    auto drag = Gesture<DragGesture>(GesturePhase::Started);
    drag->StartSelection = piece;
    drag->Position = camera->ViewportToScreenPoint({0.1f, 0.5f, 0}).XY();
    Controller->OnFingerDrag(drag);
    drag->Phase = GesturePhase::Updated;
    EXPECT_FALSE(Controller->IsPanning()) << "the piece forwards its drags";

    const Vector3 start = Controller->TargetPosition();
    RunFrames(10);
    EXPECT_FALSE(Controller->IsEdgePanning());
    EXPECT_NEAR((Controller->TargetPosition() - start).Magnitude(), 0, 0.0001f) << "nothing under the finger";

    drag->CurrentSelection = Spawn("<Object/>");
    RunFrames(10);
    EXPECT_TRUE(Controller->IsEdgePanning());
    EXPECT_FALSE(Controller->IsPanning());
    const Vector3 panned = Controller->TargetPosition() - start;
    EXPECT_LT(Vector3::Dot(panned, Controller->GetTransform()->Right()), -0.1f) << "towards the left edge";

    drag->Position = camera->ViewportToScreenPoint({0.5f, 0.5f, 0}).XY();
    RunFrames(1);
    EXPECT_FALSE(Controller->IsEdgePanning());
    const Vector3 still = Controller->TargetPosition();
    RunFrames(5);
    EXPECT_NEAR((Controller->TargetPosition() - still).Magnitude(), 0, 0.0001f);
    drag->Phase = GesturePhase::Ended;
    Controller->OnFingerDrag(drag);
}

// An obstacle between the target and the camera brings the camera in front of it, 0.1 short of the hit.
TEST_F(CameraTest, AnObstacleBehindTheTargetBringsTheCameraInFrontOfIt)
{
    constexpr int ObstacleLayer = 9;
    const auto& before = Controller->CalculatedState();
    const Vector3 lookAt = before.lookAtPosition, direction = before.desiredDirection;
    const auto wall = Spawn(R"(<Object><BoxCollider size="20, 20, 1"/></Object>)");
    wall->SetLayer(ObstacleLayer);
    wall->GetTransform()->SetRotation(before.desiredRotation);
    wall->GetTransform()->SetPosition(lookAt + direction * 3.5f);
    Controller->CollisionLayerMask = LayerMask::Of(ObstacleLayer);
    RunFrames(1);
    const auto& state = Controller->CalculatedState();
    EXPECT_TRUE(state.hasCollisionHit);
    EXPECT_NEAR(state.hitDistance, 2.9f, 0.01f);
    EXPECT_NEAR((Controller->GetTransform()->Position() - lookAt).Magnitude(), 2.9f, 0.01f);
}

// A followed target's heading is measured in space against the world's forward, as the angle between the two.
TEST_F(CameraTest, AFollowedHeadingIsTheSignedAngleFromTheWorldsForward)
{
    const auto target = Spawn("<Object/>");
    Controller->Target = target->GetTransform();
    Controller->UseTargetAngle = true;
    Controller->TargetAngle = 5;
    target->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3{-1, 0, 0}));
    EXPECT_NEAR(Controller->IdealYaw(), -85, 0.01f);
    // Looking up and to the right: 54.7 degrees from the forward in space, not 45 in plan.
    target->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3{1, 1, 1}.Normalized()));
    EXPECT_NEAR(Controller->IdealYaw(), 54.74f + 5, 0.05f);
}

// The distance is written every frame, so a change of the field of view keeps the floor under the finger at once.
TEST_F(CameraTest, ThePanningSensitivityFollowsTheFieldOfViewAtAStillDistance)
{
    const auto camera = Controller->GetComponent<Camera>();
    const float before = Controller->PanningSensitivity;
    camera->FieldOfView = 30;
    RunFrames(1);
    EXPECT_NEAR(Controller->PanningSensitivity,
                CameraController::FrustumHeight(30, Controller->Distance()) / float(camera->PixelHeight()), 1e-6f);
    EXPECT_LT(Controller->PanningSensitivity, before);
}

// A window narrower than the camera's narrowest shape shows as much across as that shape does, and more above and
// below; at that shape and wider, the vertical field stands.
TEST_F(CameraTest, ATallWindowKeepsTheWidthOfTheNarrowestShape)
{
    const auto camera = Controller->GetComponent<Camera>();
    camera->NarrowestAspect = 4.0f / 3;
    const auto across = [&] {
        const Vector3 edge = camera->ViewportToWorldPoint({1, 0.5f, 10});
        return camera->GetTransform()->InverseTransformPoint(edge).X;
    };
    for (const auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        Screen::SetSize(width, height);
        RunFrames(1);
        EXPECT_FLOAT_EQ(camera->ShownFieldOfView(), 60) << width << "x" << height;
    }
    const float wide = across();
    Screen::SetSize(720, 1280);
    RunFrames(1);
    EXPECT_GT(camera->ShownFieldOfView(), 100);
    EXPECT_NEAR(across(), wide, 0.01f);
    EXPECT_NEAR(Controller->PanningSensitivity,
                CameraController::FrustumHeight(camera->ShownFieldOfView(), Controller->Distance()) /
                    float(camera->PixelHeight()),
                1e-6f)
        << "a drag still keeps the floor under the finger";
    camera->NarrowestAspect = 0;
    EXPECT_FLOAT_EQ(camera->ShownFieldOfView(), 60);
}

}
