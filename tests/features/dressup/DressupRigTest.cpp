/*
 * Drives the dress-up rig's camera on a small scene and checks its framings, its picture captures
 * and the images composed from them. Every fixture test starts with a painted block under the
 * rig's character root: it stands in for the figure, and without a child there a zoom or pan is
 * ignored. Captures and glides finish over later frames, so a test makes a request with callbacks,
 * runs frames or seconds, and then reads what arrived. Tests that disturb the camera compare its
 * state before and after.
 */
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "runtime/Error.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Pixels.h"

class DressupRigTest : public EngineTest {
protected:
    void SetUp() override
    {
        Spawn(R"(<Include template="scenes/parts/DressupRig"/>)");
        // The rig has to be in the scene before it can be found, and found before the block can be
        // hung under its root. The assertion ends the setup here if there is none, before the
        // pointer is used.
        Rig = Scene::FindFirst<OrthographicCameraSetup>();
        ASSERT_TRUE(Rig);
        // A block where her body would be, and nothing at the edges of the picture.
        Spawn(R"(<Model position="0, 0.8, 0" scale="0.5, 1.2, 0.5" mesh="shapes/Cube" materials="shapes/Painted"/>)",
              Rig->CharacterRoot);
        RunFrames(2);
    }

    /// The camera as the live view leaves it, to be found again after every capture.
    struct CameraState {
        // The comparison below takes all five fields and compares the floats exactly, so a capture
        // must put back the stored values, not near ones. Viewport and orthographic size are not
        // among them; a test that cares about those checks them itself.
        Handle<RenderTexture> Target;
        CameraClearFlags ClearFlags;
        Color Background;
        int Mask;
        float Depth;
        bool operator==(const CameraState&) const = default;
    };
    // Returns a copy, so a state taken before a capture stays as it was while the rig changes the
    // live camera.
    CameraState StateOfCamera() const
    {
        const auto& camera = Rig->Camera;
        return {camera->TargetTexture, camera->ClearFlags, camera->BackgroundColor, camera->CullingMask, camera->Depth};
    }

    Handle<OrthographicCameraSetup> Rig;
};

TEST_F(DressupRigTest, TheDialogAndShareOutfitLayoutsHoldUntilTheFramingIsReset)
{
    const auto& camera = Rig->Camera;
    // Dialog mode sets the depth to 4, so the earlier value is kept here to show that the reset
    // brings it back.
    const float depth = camera->Depth;
    Rig->ChangeToDialogMode();
    RunFrames(3);
    EXPECT_FLOAT_EQ(camera->OrthographicSize, OrthographicCameraSetup::DialogSize * Rig->WholeSize)
        << "held against the framing of the zoom";
    EXPECT_EQ(camera->Depth, 4);
    EXPECT_FLOAT_EQ(Rig->dialogModeCameraPosX, 0.58f) << "a window of 16 to 9 is not wider than 1.7";

    Rig->ChangeToShareOutfitMode();
    // The strip is centred across the window: a width of 0.35 leaves 0.65, half of which is 0.325
    // on each side.
    EXPECT_FLOAT_EQ(camera->Viewport.X, 0.325f);
    EXPECT_FLOAT_EQ(camera->Viewport.Width, 0.35f);
    EXPECT_FLOAT_EQ(camera->Viewport.Height, 0.9f);

    Rig->ResetCameraSettings();
    RunFrames(1);
    EXPECT_EQ(camera->Viewport, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(camera->Depth, depth);
    EXPECT_FLOAT_EQ(camera->OrthographicSize, Rig->WholeSize);

    // A zoom also leaves the dialog framing.
    Rig->ChangeToDialogMode();
    Rig->SetZoom(OrthographicCameraSetup::WholeZoom);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize, Rig->WholeSize);

    // The avatar's face is held until its reset.
    Rig->AvatarZoomToFace(true);
    // Several frames pass so that a framing which the zoom overwrites on a later frame would be
    // noticed.
    RunFrames(3);
    EXPECT_FLOAT_EQ(camera->OrthographicSize, 0.25f);
    Rig->AvatarResetZoom();
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize, Rig->WholeSize);

    // A snapshot that nobody waits for leaves the camera as it was.
    const auto before = StateOfCamera();
    // No callback is given. The four frames leave time for the capture to run and for the camera
    // to be put back.
    Rig->DoSnapshot();
    RunFrames(4);
    EXPECT_EQ(StateOfCamera(), before);
}

TEST_F(DressupRigTest, TheTwoBackgroundCaptureHandsOverWhiteThenBlackAndLeavesTheCameraAsItWas)
{
    const CameraState before = StateOfCamera();
    Handle<Texture2D> white, black;
    int failed = 0;
    Rig->TakeSnapShotWith2Textures(
        64, 80,
        [&](Handle<Texture2D> first, Handle<Texture2D> second) {
            white = first;
            black = second;
        },
        [&] { ++failed; });
    // The picture is taken at the end of the frame after the one it was asked in.
    RunFrames(1);
    EXPECT_FALSE(white);
    RunFrames(2);
    ASSERT_TRUE(white && black);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(white->Width(), 64);
    EXPECT_EQ(white->Height(), 80);
    // Pixel (1, 1) lies in a corner that the block does not reach, so it shows the bare
    // background: white in the first texture handed over, black in the second.
    EXPECT_TRUE(Looks(white->Pixels().At(1, 1), Color::White));
    EXPECT_TRUE(Looks(black->Pixels().At(1, 1), Color::Black));
    // Where the figure stands both show the same opaque colour.
    const Color32 middle = white->Pixels().At(32, 40);
    EXPECT_EQ(middle.A, 255);
    EXPECT_TRUE(Looks(black->Pixels().At(32, 40), middle.ToColor()));
    EXPECT_TRUE(StateOfCamera() == before);

    // Rebuilt from the two, the background is clear and the figure keeps its colour.
    const Image composed = OrthographicCameraSetup::ComposeTransparent(black->Pixels(), white->Pixels());
    EXPECT_EQ(composed.At(1, 1).A, 0);
    EXPECT_TRUE(Looks(composed.At(32, 40), middle.ToColor()));
    // The textures are the caller's once handed over, so each test that receives some destroys
    // them.
    Destroy(white);
    Destroy(black);
}

TEST_F(DressupRigTest, AContestPictureStandsTheFigureOnTheBackdropCoveredAndCentred)
{
    Handle<Texture2D> white, black;
    Rig->TakeSnapShotWith2Textures(64, 80,
                                   [&](Handle<Texture2D> first, Handle<Texture2D> second) {
                                       white = first;
                                       black = second;
                                   },
                                   {});
    RunFrames(3);
    ASSERT_TRUE(white && black);
    // Wider than the picture, rose on its left half and teal on its right: only its middle shows, both halves of it.
    const Color32 rose{229, 81, 127, 255}, teal{47, 179, 166, 255};
    // Covering 64x80 with 200x100 takes the larger of the scales 0.32 and 0.8. At 0.8 the backdrop
    // is 160x80, of which 48 columns are cut from each side. The seam between the colours then
    // falls at column 32, so the left corner is rose and the right one teal.
    Image backdrop(200, 100, rose);
    for (int y = 0; y < backdrop.Height; ++y)
        for (int x = backdrop.Width / 2; x < backdrop.Width; ++x)
            backdrop.At(x, y) = teal;
    const Image picture = OrthographicCameraSetup::ComposeOver(black->Pixels(), white->Pixels(), backdrop);
    ASSERT_EQ(picture.Width, 64);
    ASSERT_EQ(picture.Height, 80);
    EXPECT_TRUE(picture.IsOpaque());
    EXPECT_TRUE(Looks(picture.At(1, 1), rose.ToColor()));
    EXPECT_TRUE(Looks(picture.At(62, 78), teal.ToColor()));
    EXPECT_TRUE(Looks(picture.At(32, 40), white->Pixels().At(32, 40).ToColor())) << "the figure over it";
    // An empty backdrop has no size to scale from and is refused with an exception.
    EXPECT_THROW(OrthographicCameraSetup::ComposeOver(black->Pixels(), white->Pixels(), Image{}), ArgumentError);
    Destroy(white);
    Destroy(black);
}

TEST_F(DressupRigTest, TheTransparentCaptureKeepsOnlyTheFigure)
{
    Handle<Texture2D> picture;
    Rig->TakeSnapShotWithAlphaTexture(64, 80, [&](Handle<Texture2D> captured) { picture = captured; }, {});
    RunFrames(3);
    ASSERT_TRUE(picture);
    // Opposite corners, (1, 1) and the very last pixel (63, 79), are clear, while the centre is
    // fully opaque.
    EXPECT_EQ(picture->Pixels().At(1, 1).A, 0);
    EXPECT_EQ(picture->Pixels().At(63, 79).A, 0);
    EXPECT_EQ(picture->Pixels().At(32, 40).A, 255);
    Destroy(picture);
}

TEST_F(DressupRigTest, AFailedCaptureReportsItAndPutsTheCameraBack)
{
    const CameraState before = StateOfCamera();
    int failed = 0, captured = 0;
    // Both bad requests, one of zero size and one of negative width, are made before any frame
    // runs. Each must report its own failure once, and neither may reach its success callback.
    Rig->TakeSnapShotWithAlphaTexture(0, 0, [&](Handle<Texture2D>) { ++captured; }, [&] { ++failed; });
    Rig->TakeSnapShotWith2Textures(
        -5, 80, [&](Handle<Texture2D>, Handle<Texture2D>) { ++captured; }, [&] { ++failed; });
    RunFrames(3);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(captured, 0);
    EXPECT_TRUE(StateOfCamera() == before);

    // Without a camera there is nothing to draw with, and the caller still hears of it.
    Rig->Camera = {};
    Rig->TakeSnapShotWith2Textures(64, 80, {}, [&] { ++failed; });
    RunFrames(3);
    EXPECT_EQ(failed, 3);
}

TEST_F(DressupRigTest, TheColourOverTwoBackgroundsGivesItsCoverage)
{
    struct Case {
        Color OverBlack, OverWhite, Expected;
    };
    // Coverage is 1 minus the difference between the two colours, and the colour is the one over
    // black divided by that coverage. For the violet row, red differs by 0.75 - 0.25 = 0.5, so
    // coverage is 0.5 and red is 0.25 / 0.5 = 0.5. In the first row coverage is 0, and the result
    // must be clear rather than a division by zero.
    const Case cases[] = {
        {Color::Black, Color::White, Color::Clear}, // nothing there
        {Color::Red, Color::Red, Color::Red}, // fully covered
        {Color::Gray, Color::White, {1, 1, 1, 0.5f}}, // half-covered white
        {{0.25f, 0, 0.5f}, {0.75f, 0.5f, 1}, {0.5f, 0, 1, 0.5f}}, // half-covered violet
    };
    for (const auto& [overBlack, overWhite, expected] : cases) {
        const Color colour = OrthographicCameraSetup::getColor(overBlack, overWhite);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(colour[channel], expected[channel], 1e-5f) << overBlack.ToString() << " " << channel;
    }
}

TEST_F(DressupRigTest, ASnapshotStandsTheFigureInTheMiddleAndTheRevertPutsItBack)
{
    const auto root = Rig->CharacterRoot;
    const CameraState before = StateOfCamera();
    for (const float x : {0.3f, -0.4f}) {
        // Both the offset and the scale differ from what the snapshot sets, so the checks after
        // the setup see a real change.
        root->SetLocalPosition({x, 0, 0});
        root->SetLocalScale(Vector3(0.95f));
        Rig->SetupDressupSnapshotCamera();
        EXPECT_EQ(root->LocalPosition().X, 0);
        EXPECT_EQ(root->LocalScale(), Vector3::One);
        EXPECT_EQ(Rig->Camera->Depth, 3);
        Rig->RevertDressupSnapshotCamera();
        // A figure that stood left of the middle stays in it, as the framing expects.
        EXPECT_EQ(root->LocalPosition().X, x > 0 ? x : 0) << x;
        EXPECT_TRUE(StateOfCamera() == before);
    }
}

TEST_F(DressupRigTest, AZoomCompletesTheOneBeforeItAndEachTellsWhenItHasArrived)
{
    const auto size = [&] { return Rig->Camera->OrthographicSize; };
    const float whole = size();
    std::vector<std::string> arrived;
    Rig->SetZoom(OrthographicCameraSetup::FaceZoom, [&] { arrived.push_back("face"); });
    // Two frames are enough to be under way but not there: the size has changed and no arrival has
    // been told.
    RunFrames(2);
    EXPECT_TRUE(Rig->IsGliding());
    EXPECT_NE(size(), whole);
    ASSERT_TRUE(arrived.empty());
    // The lambda runs on the spot. Asking for the waist during the glide to the face finishes that
    // glide at once and tells its arrival, so the size read before another frame runs is the
    // face's final one.
    const float faceSize = [&] {
        // The face's framing, as the next zoom finds it completed.
        Rig->SetZoom(OrthographicCameraSetup::WaistZoom, [&] { arrived.push_back("waist"); });
        return size();
    }();
    EXPECT_EQ(arrived, std::vector<std::string>{"face"});
    EXPECT_LT(faceSize, whole);
    RunSeconds(OrthographicCameraSetup::GlideSeconds * 0.5);
    EXPECT_TRUE(arrived.size() == 1) << "half way";
    // With the half before it this makes 1.1 glide times, a margin of a tenth past the arrival.
    RunSeconds(OrthographicCameraSetup::GlideSeconds * 0.6);
    EXPECT_EQ(arrived, (std::vector<std::string>{"face", "waist"}));
    EXPECT_FALSE(Rig->IsGliding());
    const float waistSize = size();
    EXPECT_GT(waistSize, faceSize);

    // A pan moves the waist's framing down and tells its arrival; at another zoom level it neither moves nor tells.
    const float top = Rig->FramedCentre().Y;
    Rig->SetPan(OrthographicCameraSetup::FaceZoom, 2, [&] { arrived.push_back("wrong pan"); });
    EXPECT_FALSE(Rig->IsGliding());
    Rig->SetPan(OrthographicCameraSetup::WaistZoom, 2, [&] { arrived.push_back("pan"); });
    // The framed centre moves as soon as the pan is asked for; the arrival is told after the
    // glide.
    EXPECT_LT(Rig->FramedCentre().Y, top);
    RunSeconds(OrthographicCameraSetup::GlideSeconds * 1.1);
    EXPECT_EQ(arrived.back(), "pan");
    EXPECT_EQ(std::ranges::count(arrived, "wrong pan"), 0);
    EXPECT_EQ(size(), waistSize) << "a pan leaves the size";

    // Stopped where it stands, a glide tells nothing.
    Rig->SetZoom(OrthographicCameraSetup::WholeZoom, [&] { arrived.push_back("stopped"); });
    RunFrames(2);
    // The size stays at whatever point the glide had reached, and its callback is dropped rather
    // than called late.
    Rig->KillAnimations();
    const float stoppedAt = size();
    RunSeconds(OrthographicCameraSetup::GlideSeconds * 1.1);
    EXPECT_EQ(size(), stoppedAt);
    EXPECT_EQ(std::ranges::count(arrived, "stopped"), 0);
}

TEST_F(DressupRigTest, ALevelOutsideTheFramingsFramesTheWholeFigureOrTheLegs)
{
    using Setup = OrthographicCameraSetup;
    // Waits out the glide before reading, so that two calls can be compared exactly.
    const auto framedAt = [&](int zoom) {
        Rig->SetZoom(zoom);
        RunSeconds(Setup::GlideSeconds * 1.1);
        return std::pair{Rig->FramedCentre().Y, Rig->Camera->OrthographicSize};
    };
    const auto whole = framedAt(Setup::WholeZoom);
    // One below the range, the first value past its end, and one further out.
    for (const int zoom : {-1, Setup::ZoomLevels, 7}) {
        // Starting from the face makes the fallback a real move; from the whole figure, a level
        // that was simply ignored would pass too.
        framedAt(Setup::FaceZoom);
        EXPECT_EQ(framedAt(zoom), whole) << zoom;
        EXPECT_EQ(Rig->Zoom(), Setup::WholeZoom) << zoom;
    }
    framedAt(Setup::WaistZoom);
    Rig->SetPan(Setup::WaistZoom, Setup::PanLevels - 1);
    const float legs = Rig->FramedCentre().Y;
    for (const int pan : {-1, Setup::PanLevels, 5}) {
        // Back to the first pan level each time, for the same reason. Unlike a zoom, which falls
        // back to the whole figure, a pan out of range falls back to its last level, the legs.
        Rig->SetPan(Setup::WaistZoom, 0);
        Rig->SetPan(Setup::WaistZoom, pan);
        EXPECT_EQ(Rig->Pan(), Setup::PanLevels - 1) << pan;
        EXPECT_EQ(Rig->FramedCentre().Y, legs) << pan;
    }
}

TEST_F(DressupRigTest, APictureThatNobodyDrawsHoldsNothingAndComesBackTheSameWhenTheRigIsOnAgain)
{
    const Handle<RenderTexture> picture = Rig->Picture();
    ASSERT_TRUE(picture && picture->HoldsStorage());
    // A headless game draws its cameras when something reads what they show.
    const auto read = [&] {
        Rig->Camera->Render();
        // ReadPixels is given no target, so the scope has to stay alive until it has read.
        const ActiveTargetScope scope(picture);
        return Graphics::ReadPixels({0, 0, float(picture->Width()), float(picture->Height())});
    };
    const Image before = read();
    // This is the total over all render textures, taken once the picture has been drawn, so that a
    // later difference is this picture's alone.
    const std::size_t held = RenderTexture::StoredBytes();

    Rig->GetObject()->SetActive(false);
    RunFrames(1);
    EXPECT_FALSE(picture->HoldsStorage());
    // Counts on HeldBytes giving the picture's size even while its storage is released.
    EXPECT_EQ(RenderTexture::StoredBytes(), held - picture->HeldBytes());

    Rig->GetObject()->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(Rig->Picture() == picture) << "whoever shows it keeps the same target";
    const Image after = read();
    EXPECT_TRUE(picture->HoldsStorage());
    EXPECT_EQ(RenderTexture::StoredBytes(), held);
    EXPECT_EQ(CountDifferences(before, after, 0), 0);
    // Comparing with a blank image rules out that the two pictures matched because both were
    // empty.
    EXPECT_GT(CountDifferences(before, Image(before.Width, before.Height), 0), 0) << "the figure is in the picture";
}

TEST_F(DressupRigTest, WithNobodyUnderTheRootAZoomOrPanDoesNothingAndTellsNobody)
{
    for (const auto& child : Rig->CharacterRoot->Children())
        DestroyNow(child->GetObject());
    // No frame runs between the removal and this count, so the children must be gone at once.
    ASSERT_EQ(Rig->CharacterRoot->ChildCount(), 0);
    const float size = Rig->Camera->OrthographicSize;
    int told = 0;
    Rig->SetZoom(OrthographicCameraSetup::WaistZoom, [&] { ++told; });
    EXPECT_FALSE(Rig->IsGliding());
    Rig->SetPan(OrthographicCameraSetup::WaistZoom, 1, [&] { ++told; });
    EXPECT_FALSE(Rig->IsGliding());
    RunSeconds(OrthographicCameraSetup::GlideSeconds * 1.1);
    // A refused request drops its callback, so a caller must not wait on the arrival to go on.
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Rig->Zoom(), OrthographicCameraSetup::WholeZoom);
    EXPECT_FLOAT_EQ(Rig->Camera->OrthographicSize, size);
}
