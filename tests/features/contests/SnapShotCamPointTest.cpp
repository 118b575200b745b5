/*
 * Runs a snapshot point through frames and checks the bounds it measures, the helper shapes it
 * draws, the pictures it writes and the framing it loads. Most tests set fields on the point and
 * then run a frame, because the component acts on them as frames pass; results are read back from
 * its fields, its camera or the written file. Each test gets its own point and sofa from the
 * fixture, but the time zone is set on Clock itself, so the tests that change it put it back at
 * the end.
 */
#include "features/contests/SnapShotCamPoint.h"

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "support/engine/EngineTest.h"

namespace {

/// The scene's snapshot point, and a sofa of three blocks standing apart from it.
class SnapShotCamPointTest : public EngineTest {
protected:
    void SetUp() override
    {
        Spawn(R"(<Include template="scenes/parts/FurnitureSnapshot"/>)");
        const auto tagged = Scene::FindWithTag("FurnitureSnapshot");
        ASSERT_TRUE(tagged);
        Point = tagged->GetComponent<SnapShotCamPoint>();
        ASSERT_TRUE(Point && Point->SnapShotCamera && Point->RT);
        // With cubes one unit wide, the blocks span x from -2 to 2, y from 0 to 2 and z from -0.5
        // to 1.5 around the sofa's origin. The union is therefore 4 by 2 by 2 with its centre at
        // (5, 1, 0.5), which is not the sofa's own position, so a point placed at the model's
        // origin would be told apart.
        Sofa = Spawn(R"(<Object name="Sofa" position="5, 0, 0">
                          <Model position="0, 0.5, 0" scale="2, 1, 1" mesh="shapes/Cube" materials="shapes/Painted"/>
                          <Model position="-1.5, 1, 0" scale="1, 2, 1" mesh="shapes/Cube" materials="shapes/Painted"/>
                          <Model position="1.5, 1, 0.5" scale="1, 2, 2" mesh="shapes/Cube" materials="shapes/Painted"/>
                        </Object>)");
        Sofa->SetLayerRecursively(Layers::Find("Default"));
    }

    // Works out the expected box independently of the component. It starts from the first block
    // rather than from a default Bounds, which would pull the world's origin into the union.
    Bounds UnionOfBlocks() const
    {
        const auto renderers = Sofa->GetComponentsInChildren<Renderer>();
        Bounds all = renderers.at(0)->WorldBounds();
        for (const auto& renderer : renderers)
            all.Encapsulate(renderer->WorldBounds());
        return all;
    }

    Handle<SnapShotCamPoint> Point;
    Handle<SceneObject> Sofa;
};

}

TEST_F(SnapShotCamPointTest, TheEditorsDrawingShowsTheBoundsTheirDiagonalAndThePointOnlyWhenAskedFor)
{
    Point->Model = Sofa->GetTransform();
    RunFrames(1);
    EXPECT_FALSE(Point->BoundsShape || Point->PointShape) << "nothing drawn unless asked for";

    // Both flags go up together here; further down only one is lowered, to show that each governs
    // its own shape.
    Point->DrawBounds = Point->DrawCameraPoint = true;
    RunFrames(1);
    const Bounds all = UnionOfBlocks();
    ASSERT_TRUE(Point->BoundsShape && Point->DiagonalShape && Point->PointShape);
    EXPECT_EQ(Point->BoundsShape->GetTransform()->Position(), all.Center);
    EXPECT_EQ(Point->BoundsShape->GetTransform()->LocalScale(), all.Size());
    EXPECT_FLOAT_EQ(Point->DiagonalShape->GetTransform()->LocalScale().Z, Point->diagonal);
    EXPECT_EQ(Point->DiagonalShape->GetTransform()->Position(), all.Center) << "the diagonal runs through the middle";
    EXPECT_EQ(Point->PointShape->GetTransform()->Position(), Point->GetTransform()->LocalPosition());
    EXPECT_NE(Point->BoundsShape->Layer(), Layers::Find(SnapShotCamPoint::PictureLayer)) << "never photographed";

    Point->DrawBounds = false;
    RunFrames(1);
    // The shape is switched off but still exists, so its handle can be followed after drawing
    // stops.
    EXPECT_FALSE(Point->BoundsShape->IsActiveSelf());
    EXPECT_TRUE(Point->PointShape->IsActiveSelf());
}

TEST_F(SnapShotCamPointTest, ThePointStandsAtTheCentreOfAllTheModelsBlocksAndTheCameraTakesHalfTheirDiagonal)
{
    Point->Model = Sofa->GetTransform();
    RunFrames(1);
    const Bounds all = UnionOfBlocks();
    EXPECT_EQ(Sofa->GetComponentsInChildren<Renderer>().size(), 3u);
    EXPECT_EQ(Point->_bounds, all);
    EXPECT_EQ(Point->GetTransform()->Position(), all.Center);
    EXPECT_FLOAT_EQ(Point->diagonal, all.Size().Magnitude());
    // An orthographic size is half the height of the view, so half the diagonal lets the view's
    // height hold the model from whatever side it is seen. For a box of 4 by 2 by 2 the diagonal
    // is about 4.90 and the size about 2.45.
    EXPECT_FLOAT_EQ(Point->SnapShotCamera->OrthographicSize, all.Size().Magnitude() / 2);

    // A block that moves counts once the bounds are asked for again.
    const auto block = Sofa->GetTransform()->Child(0);
    block->SetLocalPosition({0, 4, 0});
    RunFrames(1);
    // The block has moved, yet the old bounds stand: they are kept from frame to frame until ReCal
    // asks for them, and the frame that measures them again also clears the flag.
    EXPECT_EQ(Point->_bounds, all);
    Point->ReCal = true;
    RunFrames(1);
    EXPECT_FALSE(Point->ReCal);
    EXPECT_EQ(Point->_bounds, UnionOfBlocks());
    EXPECT_NE(Point->_bounds, all);
}

TEST_F(SnapShotCamPointTest, APictureIsNamedAfterTheModelAndTheLocalTimeAndShowsOnlyTheModel)
{
    Clock::SetZone(TimeSpan::FromHours(1));
    // The virtual time is 13:07:09 and the zone one hour ahead, so the file name must carry
    // 14:07:09.
    Clock::UseVirtual(DateTime(2024, 3, 5, 13, 7, 9));
    const int layer = Sofa->Layer();
    Point->Model = Sofa->GetTransform();
    RunFrames(1);
    Point->GetPicture();
    // The model goes over to the camera's layer while it is photographed.
    RunFrames(1);
    EXPECT_EQ(Sofa->Layer(), Layers::Find(SnapShotCamPoint::PictureLayer));
    const std::string path = SnapShotCamPoint::PicturePath("Sofa_20240305140709");
    // The picture is finished some frames after the request, so the test waits for the file, and
    // then one more frame for the layers to be restored.
    ASSERT_TRUE(RunUntil([&] { return File::Exists(path); }, 2));
    RunFrames(1);
    EXPECT_EQ(Sofa->Layer(), layer);
    for (const auto& child : Sofa->GetComponentsInChildren<Renderer>())
        EXPECT_EQ(child->GetObject()->Layer(), layer);

    const auto picture = Image::Decode(File::ReadAllBytes(path));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, Point->PictureSize);
    // The sofa fills much of the middle; the corners, where nothing of it reaches, stay clear.
    const auto drawn = std::ranges::count_if(picture->Pixels, [](Color32 pixel) { return pixel.A > 200; });
    EXPECT_GT(drawn, static_cast<long>(picture->Pixels.size() / 4));
    // Points just inside two opposite corners are sampled, where the background must have stayed
    // fully transparent.
    EXPECT_EQ(picture->At(1, 1).A, 0);
    EXPECT_EQ(picture->At(picture->Width - 2, picture->Height - 2).A, 0);
    Clock::SetZone({});
}

TEST_F(SnapShotCamPointTest, WithoutAModelThePictureIsTakenAtOnceUnderTheTime)
{
    Clock::UseVirtual(DateTime(2024, 3, 5, 14, 7, 9));
    Clock::SetZone(TimeSpan::Zero());
    // No frame is run between the request and the check: with no model to move between layers, the
    // file is there when the call returns, and its name is the time without a prefix.
    Point->GetPicture();
    EXPECT_TRUE(File::Exists(SnapShotCamPoint::PicturePath("20240305140709")));
    Clock::SetZone({});
}

TEST_F(SnapShotCamPointTest, ASavedFramingIsAppliedToThePointAndItsCamera)
{
    Point->KeepLookAt = false;
    Point->ApplyJson(R"({"PointRotation": "0, 90, 0", "CameraPosition": "0, 1, -6", "KeepLookAt": false})");
    EXPECT_EQ(Point->SnapShotCamera->GetTransform()->LocalPosition(), Vector3(0, 1, -6));
    Point->UpdateValue();
    EXPECT_NEAR(Point->PointRotation.Y, 90, 1e-3);
    EXPECT_EQ(Point->CameraPosition, Vector3(0, 1, -6));
}
