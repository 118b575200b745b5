/*
 * Checks the parts that steer the dressing room's camera: an off-centre projection, a viewport
 * offset that feeds it, followers that copy a target's position, and a panner that exists once.
 * The tests set fields and run frames, then compare the camera or transform with values worked out
 * by hand. The viewport offset writes its midpoint into the projection component on the same
 * object, so that test needs both components together.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/cameras/AlwaysFollow.h"
#include "features/dressup/cameras/ObliqueProjectionCamera.h"
#include "features/dressup/cameras/PanToTargetCameraController.h"
#include "support/engine/EngineTest.h"
#include "ui/framework/widgets/UIViewportOffset.h"
#include "world/furniture/LocationFollow.h"

class BoutiqueCameraTest : public EngineTest {};

namespace {

// Compares element by element with a small tolerance, since the matrices come from different float
// calculations, and names the row and column that differ.
void ExpectNear(const Matrix4& actual, const Matrix4& expected)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual(row, column), expected(row, column), 1e-4f) << row << "," << column;
}

}

TEST_F(BoutiqueCameraTest, TheCentreOfPerspectiveMovesToTheScreenOffset)
{
    const auto object = Spawn("<Object><Camera/><ObliqueProjectionCamera/></Object>");
    const auto camera = object->GetComponent<Camera>();
    const auto oblique = object->GetComponent<ObliqueProjectionCamera>();
    const Matrix4 own = camera->ProjectionMatrix();
    oblique->screenOffset = {0.25f, 0.5f};
    RunFrames(2);
    // The offset is already set, but while UpdateCam is off the camera keeps its own projection.
    ExpectNear(camera->ProjectionMatrix(), own);

    // In the middle of the screen it is the camera's own projection.
    oblique->UpdateCam = true;
    oblique->screenOffset = {0.5f, 0.5f};
    RunFrames(1);
    EXPECT_FLOAT_EQ(oblique->left, -1);
    EXPECT_FLOAT_EQ(oblique->right, 1);
    ExpectNear(camera->ProjectionMatrix(), own);

    // A quarter of the way across, the same field of view looks off centre.
    oblique->SetPerspectiveOffset({9, 9});
    oblique->screenOffset = {0.25f, 0.5f};
    RunFrames(1);
    // The edges are in units of half the view's width. At a quarter across, 0.5 lies to the left
    // and 1.5 to the right, still 2 in total, so the field of view is unchanged.
    EXPECT_FLOAT_EQ(oblique->left, -0.5f);
    EXPECT_FLOAT_EQ(oblique->right, 1.5f);
    EXPECT_EQ(oblique->perspectiveOffset, Vector2(1, 2));
    Matrix4 expected = own;
    // The horizontal shift of an off-centre projection is (right + left) / (right - left), here
    // (1.5 - 0.5) / 2 = 0.5. The other elements stay as they were.
    expected(0, 2) = 0.5f;
    ExpectNear(camera->ProjectionMatrix(), expected);

    // Given edges at the near plane.
    oblique->UseU = true;
    oblique->left = -0.1f;
    oblique->right = 0.3f;
    oblique->bottom = -0.2f;
    oblique->top = 0.2f;
    RunFrames(1);
    ExpectNear(camera->ProjectionMatrix(), ObliqueProjectionCamera::PerspectiveOffCenter(
                                               -0.1f, 0.3f, -0.2f, 0.2f, camera->NearClip, camera->FarClip));

    oblique->Dump = true;
    RunFrames(1);
    // The flag is a one-time request that the frame clears.
    EXPECT_FALSE(oblique->Dump);
}

// No template places a viewport offset yet; the dress-up camera is what it was made to steer.
TEST_F(BoutiqueCameraTest, AViewportOffsetFitsTheCameraBetweenItsMarkersAndSendsTheirMidpoint)
{
    // Two markers under the interface's camera, which sees 10 units from top to bottom of the 1280 x 720 screen.
    const auto source = SceneObject::Create("Interface")->AddComponent<Camera>();
    source->Orthographic = true;
    source->OrthographicSize = 5;
    const auto markers = SceneObject::Create("Frame")->GetTransform();
    const auto marker = [&](Vector3 position) {
        const auto transform = SceneObject::Create("Marker")->GetTransform();
        transform->SetParent(markers);
        transform->SetLocalPosition(position);
        return transform;
    };

    const auto object = Spawn("<Object><Camera/><ObliqueProjectionCamera/></Object>");
    const auto offset = object->AddComponent<UIViewportOffset>();
    offset->SourceCamera = source;
    offset->TopLeft = marker({-4, 2.5f, 0});
    offset->BottomRight = marker({0, -2.5f, 0});
    offset->FullSize = 2;
    RunFrames(1);
    ASSERT_TRUE(offset->Init);
    // The view is 10 high and 10 * 16 / 9, about 17.78, wide. The markers' midpoint lies at x =
    // -2, which is 0.1125 of the width left of centre, so the result is 0.3875.
    EXPECT_NEAR(offset->Midpoint.X, 0.5f - 2 / (5 * 16 / 9.0f) / 2, 1e-4f);
    EXPECT_NEAR(offset->Midpoint.Y, 0.5f, 1e-4f);
    EXPECT_EQ(offset->Size, Vector2(4, 5));
    EXPECT_EQ(object->GetComponent<ObliqueProjectionCamera>()->screenOffset, offset->Midpoint);
    EXPECT_FLOAT_EQ(object->GetComponent<Camera>()->OrthographicSize, 2) << "the whole viewport's height";

    // Without keeping its size, the camera takes the markers' share of the screen's height.
    offset->RetainSize = false;
    RunFrames(1);
    // The markers are 5 apart in a view 10 high, which is half, and half of FullSize 2 is 1.
    EXPECT_NEAR(object->GetComponent<Camera>()->OrthographicSize, 1, 1e-4f);

    // Without a marker it leaves the camera alone.
    offset->BottomRight = {};
    // A size that the component would not arrive at itself, so any write to the camera would show.
    object->GetComponent<Camera>()->OrthographicSize = 7;
    RunFrames(1);
    EXPECT_FLOAT_EQ(object->GetComponent<Camera>()->OrthographicSize, 7);
}

TEST_F(BoutiqueCameraTest, FollowersKeepToTheirTargets)
{
    const auto target = SceneObject::Create("Locator")->GetTransform();
    target->SetPosition({3, 0, 4});
    const auto follower = Spawn("<Object><LocationFollow RotationOffset=\"0, 90, 0\"/></Object>");
    const auto follow = follower->GetComponent<LocationFollow>();
    follow->Target = target;
    follow->SetEnabled(false);
    // Even a direct call does nothing while the component is disabled, so the follower stays at
    // the origin.
    follow->Do();
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3::Zero);
    follow->SetEnabled(true);
    target->SetPosition({1, 2, 3});
    RunFrames(1);
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3(1, 2, 3));
    // The target is not turned, so the follower's angle is the rotation offset alone.
    EXPECT_NEAR(follower->GetTransform()->EulerAngles().Y, 90, 1e-3f);

    const auto holder = Spawn("<Object><AlwaysFollow/></Object>");
    holder->GetComponent<AlwaysFollow>()->target = target;
    RunFrames(1);
    // The holder has a target but no child yet, and stays where it is. It starts to follow once
    // something is placed under it.
    EXPECT_EQ(holder->GetTransform()->Position(), Vector3::Zero);
    SceneObject::Create("Held", holder->GetTransform());
    RunFrames(1);
    EXPECT_EQ(holder->GetTransform()->Position(), Vector3(1, 2, 3));
}

TEST_F(BoutiqueCameraTest, ThereIsOnePanner)
{
    const auto first =
        Spawn("<Object><PanToTargetCameraController/></Object>")->GetComponent<PanToTargetCameraController>();
    const auto second =
        Spawn("<Object><PanToTargetCameraController/></Object>")->GetComponent<PanToTargetCameraController>();
    RunFrames(1);
    EXPECT_EQ(PanToTargetCameraController::Instance(), first);
    // The first panner keeps its place as the instance. The second is gone after a frame, so its
    // handle reads as empty.
    EXPECT_FALSE(second);
    // Without a boutique camera there is nothing to pan.
    first->PanToNearestFurniture({});
    EXPECT_FALSE(first->Target());
}
