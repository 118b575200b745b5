/*
 * Checks how a DialogCameraImpl drives the game's dialog camera and the character it shows. The
 * fixture puts an inactive Camera into Game, the constructor takes it over, and each zoom,
 * snapshot or close call is then read back from the figure's transform and from Lens.
 * PrepareSnapshot and RestoreAfterSnapshot work as a pair, so the first test records mask, place
 * and depth between construction and the picture and compares them afterwards.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/quests/dialog/DialogCameraImpl.h"
#include "runtime/Error.h"
#include "simulation/BoutiqueTest.h"
#include "simulation/DialogCharacter.h"

#include <cmath>

namespace {

using Korrin::Services::DialogPosition;

bool SameRotation(Quaternion a, Quaternion b)
{
    // A quaternion and its negation turn a body the same way, so the absolute dot product is
    // compared. For unit quaternions 0.9999 allows about 1.6 degrees between the two.
    return std::abs(a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W) > 0.9999f;
}

/// The boutique's game controller with a dialog camera that stands off its origin.
class DialogCameraTest : public BoutiqueTest {
protected:
    void SetUp() override
    {
        BoutiqueTest::SetUp();
        // The lens starts inactive, which lets the test see the constructor switch it on. Its
        // place away from the origin tells a true restore from a reset to zero.
        Lens = Spawn(R"(<Object id="DialogCamera" position="1, 2, 3" active="false"><Camera/></Object>)")
                   ->GetComponent<Camera>();
        Lens->Depth = 1;
        Lens->CullingMask = Layers::Mask({"Default"});
        Game->DialogCamera = Lens;
        Game->DialogAmbientLights = {Color::White};
    }

    Handle<Camera> Lens;
};

TEST_F(DialogCameraTest, FramesItsCharacterAndPutsCameraAndCharacterBackAfterAPicture)
{
    const auto camera = New<DialogCameraImpl>(50);
    EXPECT_TRUE(Game->IsDialogCameraRunning);
    EXPECT_TRUE(Lens->GetObject()->IsActiveSelf());
    const auto character = camera->GetDialogCharacter();
    ASSERT_TRUE(character);
    ASSERT_TRUE(character->CharacterComponent);
    EXPECT_EQ(character->Position, DialogPosition::Dressup);
    const auto figure = character->GetTransform();

    camera->AvatarZoomToFace();
    EXPECT_EQ(figure->LocalPosition(), DialogCameraImpl::FacePosition);
    EXPECT_TRUE(SameRotation(figure->LocalRotation(), Quaternion::Euler(DialogCameraImpl::FaceAngles)));
    camera->AvatarResetZoom();
    EXPECT_EQ(figure->LocalPosition(), DialogCameraImpl::WholePosition);
    EXPECT_TRUE(SameRotation(figure->LocalRotation(), Quaternion::Euler(DialogCameraImpl::WholeAngles)));

    // The picture sees only the dialog's layer and the screens, from its own place.
    const LayerMask before = Lens->CullingMask;
    const Vector3 lensAt = Lens->GetTransform()->LocalPosition();
    const float depth = Lens->Depth;
    camera->PrepareSnapshot();
    EXPECT_EQ(Lens->CullingMask, Layers::Mask({"Dialog", "UI"}));
    EXPECT_EQ(Lens->GetTransform()->LocalPosition(), DialogCameraImpl::SnapshotCameraPosition);
    EXPECT_FLOAT_EQ(Lens->Depth, DialogCameraImpl::SnapshotCameraDepth);
    EXPECT_EQ(figure->LocalPosition(), DialogCameraImpl::SnapshotPosition);
    EXPECT_EQ(figure->LocalScale(), DialogCameraImpl::SnapshotScale);
    EXPECT_TRUE(SameRotation(figure->LocalRotation(), Quaternion::Identity));
    camera->RestoreAfterSnapshot();
    EXPECT_EQ(Lens->CullingMask, before);
    EXPECT_EQ(Lens->GetTransform()->LocalPosition(), lensAt);
    EXPECT_FLOAT_EQ(Lens->Depth, depth);
    EXPECT_EQ(figure->LocalPosition(), DialogCameraImpl::WholePosition);
    EXPECT_EQ(figure->LocalScale(), (Vector3{1, 1, 1}));

    camera->TurnOffCamera();
    EXPECT_FALSE(Game->IsDialogCameraRunning);
    camera->TurnOnCamera();
    EXPECT_TRUE(Game->IsDialogCameraRunning);

    camera->OnClose();
    EXPECT_FALSE(camera->GetDialogCharacter());
    EXPECT_FALSE(character->CharacterComponent) << "the figure went back to the pool";
    EXPECT_FALSE(Game->IsDialogCameraRunning);
    EXPECT_FALSE(Lens->GetObject()->IsActiveSelf());
    // With the figure already given back, these three calls have nothing to move. No value is
    // checked: the test passes if they return without throwing.
    camera->AvatarZoomToFace();
    camera->PrepareSnapshot();
    camera->RestoreAfterSnapshot();
}

TEST_F(DialogCameraTest, IsRefusedWithoutTheDialogCamera)
{
    Game->DialogCamera = {};
    // A refused construction must also leave the running flag down.
    EXPECT_THROW(New<DialogCameraImpl>(50), Error);
    EXPECT_FALSE(Game->IsDialogCameraRunning);
}

}
