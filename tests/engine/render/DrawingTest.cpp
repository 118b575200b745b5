#include "RenderTest.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Lighting.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/DrawStates.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Surface.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "runtime/Bytes.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Strings.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

using DrawingTest = RenderTest;

TEST_F(DrawingTest, DepthDecidesAmongOpaqueThingsAndQueuesAmongTransparentOnes)
{
    AddShape(Color::Red);
    AddShape(Color::Green, {0.4f, 0, 1});
    EXPECT_TRUE(Looks(At(0.2f, 0), Color::Red));
    EXPECT_TRUE(Looks(At(0.7f, 0), Color::Green));

    const auto near = AddShape(Color::Blue, {0, 0, -2}, "Unlit/Transparent");
    const auto far = AddShape(Color::White.WithAlpha(0.5f), {0, 0, -1}, "Unlit/Transparent");
    EXPECT_TRUE(Looks(At(0, 0), Color::Blue));
    far->SharedMaterial()->SetRenderQueue(7000);
    EXPECT_TRUE(Looks(At(0, 0), {0.5f, 0.5f, 1}));
}

TEST_F(DrawingTest, CamerasDrawInOrderWithTheirMasksAndViewports)
{
    AddShape(Color::Red);
    AddShape(Color::Green, {0, 0, 5})->GetObject()->SetLayer(Layers::UI);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto over = AddCamera();
    over->Depth = 1;
    over->Multisampling = false;
    over->ClearFlags = CameraClearFlags::Depth;
    over->CullingMask = LayerMask::Of(Layers::UI);
    over->Viewport = {0.5f, 0.5f, 0.25f, 0.25f};
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::Green));
    EXPECT_TRUE(Looks(At(-0.25f, 0.25f), Color::Red));

    // A smooth camera over a plain one keeps the picture too.
    View->Depth = 2;
    View->ClearFlags = CameraClearFlags::Depth;
    over->Viewport = {0.75f, 0, 0.25f, 0.25f};
    EXPECT_TRUE(Looks(At(0.75f, -0.75f), Color::Green));
    EXPECT_TRUE(Looks(At(-0.9f, 0.9f), Color::Clear));
}

TEST_F(DrawingTest, ACameraOverThePictureWhoseDrawsWriteNoDepthsLeavesThemClearedForWhatFollows)
{
    // The world is red and near. Over it a camera that clears the depths draws a half-clear square, which writes none,
    // and so needs neither the clear nor the test; a camera after it that clears nothing draws green, farther off
    // than the red: it must find the depths cleared, and show.
    AddShape(Color::Red);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto over = [](float depth, int layer, CameraClearFlags clear) {
        const auto camera = AddCamera();
        camera->Depth = depth;
        camera->Multisampling = false;
        camera->ClearFlags = clear;
        camera->CullingMask = LayerMask::Of(layer);
        return camera;
    };
    over(1, Layers::UI, CameraClearFlags::Depth);
    const auto square = AddShape(Color::Blue.WithAlpha(0.5f), {0.5f, 0, 5}, "Unlit/Transparent Colored");
    square->GetObject()->SetLayer(Layers::UI);
    over(2, Layers::IgnoreRaycast, CameraClearFlags::Nothing);
    const auto behind = AddShape(Color::Green, {-0.25f, 0.25f, 3});
    behind->GetObject()->SetLayer(Layers::IgnoreRaycast);
    behind->GetTransform()->SetLocalScale(Vector3::One * 0.4f);
    for (int frame = 0; frame < 2; ++frame) {
        Graphics::DrawFrame();
        EXPECT_TRUE(Looks(At(0.25f, -0.25f), {0.5f, 0, 0.5f})) << "frame " << frame;
        EXPECT_TRUE(Looks(At(0.75f, -0.25f), {0, 0, 0.5f})) << "frame " << frame;
        EXPECT_TRUE(Looks(At(-0.25f, 0.25f), Color::Green)) << "frame " << frame;
        EXPECT_TRUE(Looks(At(-0.3f, -0.3f), Color::Red)) << "frame " << frame;
    }

    // A square that writes depths has the camera clear them first, and test them: one farther off than the red
    // shows all the same.
    square->SetSharedMaterial(NewThing<Material>("Unlit/Texture"));
    square->SharedMaterial()->SetMainColor(Color::Blue);
    Graphics::DrawFrame();
    EXPECT_TRUE(Looks(At(0.25f, -0.25f), Color::Blue));
    EXPECT_TRUE(Looks(At(-0.25f, 0.25f), Color::Green));
}

TEST_F(DrawingTest, BackFacesAndWhatIsOutOfViewAreLeftOut)
{
    const auto shape = AddShape(Color::Red);
    const auto outside = AddShape(Color::Red, {5, 0, 0});
    shape->GetTransform()->SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Looks(At(0, 0), Color::Red));
    EXPECT_EQ(Graphics::Stats().DrawCalls, 1);
    EXPECT_TRUE(shape->IsVisible());
    EXPECT_FALSE(outside->IsVisible());

    shape->GetTransform()->SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(Looks(At(0, 0), Color::Black));
}

TEST_F(DrawingTest, EdgesAreSmoothOnlyWithMultisampling)
{
    AddShape(Color::White)->GetTransform()->SetEulerAngles({0, 0, 20});
    const auto greys = [] {
        return std::ranges::count_if(Graphics::CaptureScreen().Pixels, [](Color32 p) { return p.R > 0 && p.R < 255; });
    };
    EXPECT_GT(greys(), 40);
    View->Multisampling = false;
    EXPECT_EQ(greys(), 0);
}

TEST_F(DrawingTest, ASlantedEdgeClimbsInSmallStepsWhenSmooth)
{
    // A white square turned a little, seen over black: along its top edge the white in each column (or, along its side,
    // in each row) grows by a fraction of a pixel a step. Drawn hard, it stays put and then jumps a whole pixel.
    const auto shape = AddShape(Color::White);
    shape->GetTransform()->SetLocalScale(Vector3::One * 1.6f);
    const auto largestStep = [](const Image& picture, bool byColumn) {
        const auto coverage = [&](int line) {
            float white = 0;
            for (int across = 32; across < 64; ++across)
                white += float(byColumn ? picture.At(line, across).R : picture.At(across, line).R) / 255;
            return white;
        };
        float largest = 0;
        for (int line = 16; line < 48; ++line)
            largest = std::max(largest, std::abs(coverage(line + 1) - coverage(line)));
        return largest;
    };
    for (const float angle : {7.f, -7.f, 83.f, -83.f}) {
        shape->GetTransform()->SetEulerAngles({0, 0, angle});
        // Close to level, the upper half is summed column by column; close to upright, one side row by row.
        const bool byColumn = std::abs(angle) < 45;
        View->Multisampling = true;
        const float smooth = largestStep(Graphics::CaptureScreen(), byColumn);
        View->Multisampling = false;
        const float hard = largestStep(Graphics::CaptureScreen(), byColumn);
        EXPECT_GT(hard, 0.9f) << angle;
        // The softening halves the stairs; anything near a whole pixel is a stair left hard.
        EXPECT_LT(smooth, 0.6f) << angle;
    }
}

TEST_F(DrawingTest, BlocksOverrideAndOwnMaterialsDieWithTheirRenderer)
{
    const auto shape = AddShape(Color::White);
    const auto shared = shape->SharedMaterial();
    shared->SetName("Cloth");
    shared->SetMainTexture(FourColours());
    EXPECT_TRUE(Looks(At(-0.25f, -0.25f), Color::Red));

    MaterialPropertyBlock block;
    block.SetVector("_MainTex_ST", {-1, 1, 1, 0});
    shape->SetPropertyBlock(block);
    block.Clear();
    EXPECT_TRUE(Looks(At(-0.25f, -0.25f), Color::Green));
    shape->SetPropertyBlock(block);
    DestroyNow(shared->MainTexture());
    EXPECT_TRUE(Looks(At(-0.25f, -0.25f), Color::White));

    const auto own = shape->OwnMaterial();
    EXPECT_EQ(own->Name(), "Cloth (Instance)");
    EXPECT_EQ(shape->OwnMaterial(), own);
    const auto copy = Instantiate(shape);
    DestroyNow(shape->GetObject());
    EXPECT_FALSE(own);
    EXPECT_TRUE(shared && copy->SharedMaterial());
}

// A fading thing leaves out an even share of its pixels in every square of four by four, and where it draws it still
// hides what lies behind it, as blending would not.
TEST_F(DrawingTest, AFadedThingDrawsAnEvenShareOfItsPixelsAndHidesWhatIsBehindThem)
{
    // Unsoftened, so that each pixel shows which it took.
    View->Multisampling = false;
    AddShape(Color::Red, {0, 0, 1})->GetTransform()->SetLocalScale({4, 4, 1});
    const auto near = AddShape(Color::White);
    for (const auto [fade, drawn] : {std::pair{0.0f, 0}, {0.25f, 4}, {0.5f, 8}, {0.9f, 15}, {1.0f, 16}}) {
        MaterialPropertyBlock block;
        block.SetFloat(PropertyId::Fade(), fade);
        near->SetPropertyBlock(block);
        const Image picture = Graphics::CaptureScreen();
        // The quad covers pixels 16 to 47 each way.
        for (int square = 0; square < 64; ++square) {
            int white = 0, red = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const Color32 pixel = picture.At(16 + square % 8 * 4 + x, 16 + square / 8 * 4 + y);
                    white += pixel.G > 128;
                    red += pixel.R > 200 && pixel.G < 60;
                }
            ASSERT_EQ(white, drawn) << "fade " << fade << ", square " << square;
            ASSERT_EQ(red, 16 - drawn) << "fade " << fade << ", square " << square;
        }
    }
}

TEST_F(DrawingTest, MaskedClothTakesAlphaFromItsPictureOrFromASecondOne)
{
    const auto cloth = AddShape(Color::White, {}, "Transparent/Cutout/Diffuse TwoSided Masked")->SharedMaterial();
    const auto picture = FourColours();
    picture->SetPixel(1, 1, Color::Clear);
    cloth->SetMainTexture(picture);
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::Black));
    EXPECT_GT(At(0.25f, -0.25f).G, 200);

    cloth->SetTexture("_Alpha", FourColours());
    EXPECT_TRUE(Looks(At(0.25f, -0.25f), Color::Black));
    EXPECT_GT(At(-0.25f, -0.25f).R, 200);
}

TEST_F(DrawingTest, LightComesFromAboveAndShadowsLieBelow)
{
    AddShape(Color::Gray, {}, "Diffuse", MeshData::Sphere());
    EXPECT_GT(At(-0.2f, 0.3f).G, At(0.2f, -0.3f).G + 30);

    View->BackgroundColor = Color::White;
    View->GetTransform()->SetLocalPose({5, 10, 0}, Quaternion::Euler(90, 0, 0), Vector3::One);
    for (const float x : {4.5f, 5.5f})
        SceneObject::Create()->AddComponent<BlobShadow>()->GetTransform()->SetPosition({x, 0, 0});
    EXPECT_LT(At(0.5f, 0).G, At(0.5f, 0.25f).G);
    EXPECT_TRUE(Looks(At(0, 0), Color::White));
    // All in one draw; on a software driver, in the picture kept of what stands still, which the frame brings back.
    EXPECT_EQ(Graphics::Stats().DrawCalls, Graphics::Info().IsSoftware ? 0 : 1);
}

TEST_F(DrawingTest, AReplacementShaderMakesGhosts)
{
    AddShape(Color::White);
    View->SetReplacementShader(Shader::Find("Custom/RenderTransparentShader"));
    EXPECT_NEAR(At(0, 0).R, 110, 20);
}

TEST_F(DrawingTest, SkinningOnTheGpuAgreesWithBaking)
{
    MeshData shape = MeshData::Sphere();
    shape.BindPoses.resize(5);
    for (const Vector3 position : shape.Positions)
        shape.BoneWeights.push_back(
            {{4, 2, 1, 99}, {position.Y + 0.5f, 0.25f - position.Y / 2, 0.25f - position.Y / 2, 0.5f}});
    const auto skin = SceneObject::Create()->AddComponent<SkinnedMeshRenderer>();
    const auto bone = SceneObject::Create()->GetTransform();
    const auto doomed = SceneObject::Create()->GetTransform();
    skin->SharedMesh = NewThing<Mesh>(shape);
    skin->SetSharedMaterial(NewThing<Material>("Diffuse"));
    skin->Bones = {{}, {}, doomed, {}, bone};
    DestroyNow(doomed->GetObject());
    const Image atRest = Graphics::CaptureScreen();

    bone->SetLocalPose({0.4f, 0.3f, 0}, Quaternion::Euler(0, 0, -40), Vector3::One);
    EXPECT_GT(skin->WorldBounds().Max().X, 0.9f);
    const Image bent = Graphics::CaptureScreen();
    EXPECT_GT(CountDifferences(atRest, bent), 200);

    skin->GetObject()->SetActive(false);
    AddShape(Color::White, {}, "Diffuse", skin->Bake());
    EXPECT_LT(CountDifferences(bent, Graphics::CaptureScreen()), 5);
}

TEST_F(DrawingTest, BatchesAreClippedAndSortedAmongModels)
{
    const auto batches = SceneObject::Create()->AddComponent<BatchRenderer>();
    const auto add = [&](Batch batch, Color color) {
        const Color32 tint = Color32::From(color);
        batches->BeginBatch(batch);
        batches->AddQuads(std::array<BatchVertex, 4>{
            {{{-1, -1}, {}, tint}, {{-1, 1}, {}, tint}, {{1, 1}, {}, tint}, {{1, -1}, {}, tint}}});
    };
    add({.Queue = 3002, .Clip = Rect{0, 0, 1, 1}}, Color::Blue);
    add({.Queue = 3000}, Color::Green);
    AddShape(Color::Red, {}, "Unlit/Transparent")->SharedMaterial()->SetRenderQueue(3001);
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::Blue));
    EXPECT_TRUE(Looks(At(-0.25f, 0.25f), Color::Red));
    EXPECT_TRUE(Looks(At(-0.75f, 0.25f), Color::Green));
}

TEST_F(DrawingTest, SpritesLinesAndParticlesShow)
{
    const auto sprite = SceneObject::Create()->AddComponent<SpriteRenderer>();
    sprite->Picture = NewThing<Sprite>(FourColours());
    sprite->GetTransform()->SetLocalScale(Vector3::One * 50);
    const auto line = SceneObject::Create()->AddComponent<LineRenderer>();
    line->Points = {{-1, 0.75f, 0}, {1, 0.75f, 0}};
    line->WidthInPixels = true;
    line->Width = 4;
    line->Tint = Color::Yellow;
    EXPECT_TRUE(Looks(At(-0.25f, 0.25f), Color::Blue));
    EXPECT_TRUE(Looks(At(0, 0.75f), Color::Yellow));
    EXPECT_TRUE(Looks(At(0, 0.85f), Color::Black));

    const Image before = Graphics::CaptureScreen();
    const auto sparkles = SceneObject::Create()->AddComponent<ParticleSystem>();
    RunSeconds(0.3);
    EXPECT_GT(CountDifferences(before, Graphics::CaptureScreen()), 20);
    RunSeconds(1);
    EXPECT_FALSE(sparkles->IsPlaying());
}

TEST_F(DrawingTest, EveryShaderCompilesWithAndWithoutItsTextures)
{
    const auto material = AddShape(Color::Red.WithAlpha(0.9f))->SharedMaterial();
    std::set<std::string> sources;
    for (const Shader* shader : Shader::All()) {
        if (!sources.insert(shader->Source + std::to_string(shader->Properties.size())).second)
            continue;
        material->SetShader(shader);
        for (const Handle<Texture2D>& texture : {FourColours(), {}}) {
            for (const Shader::Property& property : shader->Properties)
                material->SetTexture(property.Id, texture);
            Graphics::DrawFrame();
        }
    }
    EXPECT_EQ(Shader::Find("No such shader"), nullptr);
}

TEST_F(DrawingTest, CamerasConvertPointsBothWays)
{
    View->GetTransform()->SetLocalPose({3, 4, -5}, Quaternion::Euler(30, -20, 0), Vector3::One * 2);
    View->Viewport = {0.25f, 0, 0.5f, 1};
    const Vector3 point{1, 0.5f, 2};
    for (const bool orthographic : {true, false}) {
        View->Orthographic = orthographic;
        const Vector3 onScreen = View->WorldToScreenPoint(point);
        EXPECT_LT(Vector3::Distance(View->ScreenToWorldPoint(onScreen), point), 0.001f);
        const Ray ray = View->ScreenPointToRay(onScreen.XY());
        EXPECT_LT(Vector3::Cross(point - ray.Origin, ray.Direction).Magnitude(), 0.001f);
    }
}

TEST_F(DrawingTest, TheTestSceneDraws)
{
    DestroyNow(View->GetObject());
    Instantiate(Resources::Require<SceneObject>("scenes/Showroom"));
    Graphics::DrawFrame();
    EXPECT_GT(Graphics::Stats().Triangles, 1000);
}

TEST_F(DrawingTest, AFrameThatStartsFromWhatStoodStillFollowsEveryChange)
{
    const auto shape = AddShape(Color::White);
    const auto walker = AddShape(Color::Blue.WithAlpha(0.995f), {0.5f, 0.5f, -1}, "Unlit/Transparent");
    const auto picture = FourColours();
    shape->SharedMaterial()->SetMainTexture(picture);
    const auto drawnAgain = [] {
        for (int frame = 0; frame < 3; ++frame)
            Graphics::DrawFrame();
    };
    drawnAgain();
    // Once the rest has stood still for two frames, only what is blended over it reaches the driver.
    if (Graphics::Info().IsSoftware)
        EXPECT_EQ(Graphics::Stats().DrawCalls, 1);

    const struct {
        const char* Change;
        std::function<void()> Make;
        Vector2 Where;
        Color Expected;
    } cases[] = {
        {"a colour of the material",
         [&] { shape->SharedMaterial()->SetMainColor(Color::Gray); },
         {-0.25f, 0.25f},
         Color::Gray * Color::Blue},
        {"a pixel of its texture",
         [&] { picture->SetPixel(0, 1, Color::Yellow); },
         {-0.25f, 0.25f},
         Color::Gray * Color::Yellow},
        {"a block on its renderer",
         [&] {
             MaterialPropertyBlock block;
             block.SetColor(PropertyId::MainColor(), Color::White);
             shape->SetPropertyBlock(block);
         },
         {-0.25f, 0.25f},
         Color::Yellow},
        {"where it stands", [&] { shape->GetTransform()->SetPosition({0.5f, 0, 0}); }, {-0.25f, 0.25f}, Color::Black},
        {"the background", [&] { View->BackgroundColor = Color::Green; }, {-0.75f, 0}, Color::Green},
        {"the camera", [&] { View->GetTransform()->SetPosition({-0.5f, 0, -10}); }, {0.25f, -0.25f}, Color::Green},
        {"what is blended over it",
         [&] { walker->GetTransform()->SetPosition({0.5f, -0.5f, -1}); },
         {0.75f, -0.25f},
         Color::Blue},
        {"it is switched off", [&] { shape->SetEnabled(false); }, {0.75f, 0.25f}, Color::Green},
    };
    for (const auto& [change, make, where, expected] : cases) {
        make();
        drawnAgain();
        EXPECT_TRUE(Looks(At(where.X, where.Y), expected)) << change;
    }
}

TEST_F(DrawingTest, WithoutPicturesOfWhatStoodStillEveryFrameDrawsItAllAndLooksTheSame)
{
    AddShape(Color::White, {-0.5f, 0, 0}, "Diffuse");
    AddShape(Color::Gray, {0.5f, 0.5f, 0});
    const auto still = [] {
        for (int frame = 0; frame < 3; ++frame)
            Graphics::DrawFrame();
        return Graphics::CaptureScreen();
    };
    const Image kept = still();
    const int keptDraws = Graphics::Stats().DrawCalls;
    Graphics::KeepStillPictures(false);
    const ScopeExit again([] { Graphics::KeepStillPictures(true); });
    EXPECT_TRUE(still().Pixels == kept.Pixels);
    if (Graphics::Info().IsSoftware) {
        EXPECT_EQ(keptDraws, 0);
        EXPECT_EQ(Graphics::Stats().DrawCalls, 2);
    }
}

TEST_F(DrawingTest, SofteningTheEdgesOnlyWhereSomethingChangedLooksTheSameAsSofteningThemAll)
{
    // Seen from above: balls that stand still, their shadows, and one that walks between them with its shadow.
    View->BackgroundColor = Color::White;
    View->GetTransform()->SetLocalPose({5, 10, 0}, Quaternion::Euler(90, 0, 0), Vector3::One);
    const auto ball = [](Vector3 at) {
        const auto shape = AddShape(Color::Gray, at, "Diffuse", MeshData::Sphere());
        shape->GetTransform()->SetLocalScale(Vector3::One * 0.3f);
        shape->GetObject()->AddComponent<BlobShadow>();
        return shape->GetTransform();
    };
    for (const Vector3 at : {Vector3{4.4f, 0.2f, 0.5f}, {5.6f, 0.2f, -0.5f}, {5.2f, 0.2f, 0.6f}})
        ball(at);
    const auto walker = ball({4.2f, 0.2f, -0.6f});
    const auto wholly = [] {
        // A new screen has no softened picture to start from.
        Graphics::SetScreenSamples(4);
        return Graphics::CaptureScreen();
    };
    for (const Vector3 step : {Vector3{0.1f, 0, 0.03f}, {0.5f, 0, 0.4f}, {0, 0, 0}, {0.02f, 0, 0}}) {
        wholly();
        Graphics::DrawFrame();
        walker->SetPosition(walker->Position() + step);
        const Image partly = Graphics::CaptureScreen();
        EXPECT_TRUE(partly.Pixels == wholly().Pixels) << "after a step of " << step.X << ", " << step.Z;
    }
}

TEST_F(DrawingTest, ASmallThingOnALongEdgeIsSoftenedAgainAsFarAlongTheEdgeAsItsSofteningReads)
{
    // White over black with a long edge that climbs a pixel or two across the screen: softened, each pixel of the edge
    // blends with those four along it, and their filtering reaches one further. A small grey square on the edge steps
    // along it a quarter of a pixel at a time, so that its sides meet every place within the squares in which the
    // softening is done again; the pixels of the edge that read it, beyond its sides, must be softened again with it.
    Screen::SetSize(320, 240);
    View->CullingMask = LayerMask::Of(Layers::Default);
    AddShape(Color::White, {}, "Unlit/Texture")
        ->GetTransform()
        ->SetLocalPose({0, 0.5f, 1}, Quaternion::Euler(0, 0, 0.4f), {3, 1, 1});
    const auto walker = AddShape(Color::Gray, {}, "Unlit/Texture")->GetTransform();
    walker->SetLocalPose({-0.3f, 0, 0}, Quaternion::Identity, Vector3::One * 0.04f);
    const auto wholly = [] {
        Graphics::SetScreenSamples(4);
        return Graphics::CaptureScreen();
    };
    // Drawn once where it starts, so that each step is a move.
    wholly();
    const float quarter = 1.f / 480;
    std::vector<std::string> differing;
    for (int step = 1; step <= 40; ++step) {
        wholly();
        Graphics::DrawFrame();
        walker->SetPosition(walker->Position() + Vector3{quarter, 0, 0});
        const Image partly = Graphics::CaptureScreen();
        if (const int apart = CountDifferences(partly, wholly(), 0); apart > 0)
            differing.push_back(fmt::format("{} pixels after step {}", apart, step));
    }
    EXPECT_THAT(differing, testing::IsEmpty()) << Strings::Join("; ", differing);
}

TEST_F(DrawingTest, SofteningOnlyWhatTheDrawsReachedLooksTheSameAsSofteningThemAll)
{
    // A screen of many squares with gaps: slanted squares and a ball apart, one square partly out of view, one that
    // walks, a camera that clears a corner of its own to blue and draws there, and one that draws over the rest
    // without clearing. A backdrop of the clear colour behind it all reaches every pixel, so that all is softened.
    Screen::SetSize(320, 240);
    Graphics::SetScreenSamples(4);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto shape = [](Vector3 at, float angle, Color color = Color::White,
                          std::string_view shader = "Unlit/Texture", MeshData mesh = MeshData::Quad()) {
        const auto made = AddShape(color, at, shader, std::move(mesh));
        made->GetTransform()->SetLocalPose(at, Quaternion::Euler(0, 0, angle), Vector3::One * 0.3f);
        return made;
    };
    shape({-0.8f, 0.5f, 0}, 20);
    shape({0.6f, -0.5f, 0}, 0, Color::Gray, "Diffuse", MeshData::Sphere());
    shape({1.3f, -0.9f, 0}, 35, Color::Red);
    const auto walker = shape({-0.3f, -0.4f, 0}, 10)->GetTransform();
    shape({0, 0, 0}, 50, Color::Green)->GetObject()->SetLayer(Layers::UI);
    const auto backdrop = AddShape(Color::Black, {0, 0, 5});
    backdrop->GetTransform()->SetLocalScale({10, 10, 1});
    for (const auto& [depth, clear, viewport] :
         {std::tuple{1.f, CameraClearFlags::SolidColor, Rect{0.7f, 0.6f, 0.25f, 0.3f}},
          {2.f, CameraClearFlags::Depth, Rect{0, 0, 0.3f, 0.3f}}}) {
        const auto over = AddCamera();
        over->Depth = depth;
        over->ClearFlags = clear;
        over->BackgroundColor = Color::Blue;
        over->CullingMask = LayerMask::Of(Layers::UI);
        over->Viewport = viewport;
    }
    for (const Vector3 step : {Vector3{}, {0.03f, 0.01f, 0}, {0.4f, 0.2f, 0}, {0, 0, 0}}) {
        walker->SetPosition(walker->Position() + step);
        backdrop->GetObject()->SetActive(false);
        const Image reached = Graphics::CaptureScreen();
        backdrop->GetObject()->SetActive(true);
        const Image whole = Graphics::CaptureScreen();
        EXPECT_TRUE(reached.Pixels == whole.Pixels) << "after a step of " << step.X << ", " << step.Y;
    }
}

TEST_F(DrawingTest, AFrameThatSoftensWhatItsDrawsReachedLooksAsOneOnANewScreen)
{
    // A square that walks a little and then far across a screen with gaps, after a frame of its own and after one
    // with widgets drawn over it: the picture of the last frame holds the clear colour nearly everywhere, but not
    // where it drew.
    Screen::SetSize(320, 240);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto walker = AddShape(Color::White, {}, "Unlit/Texture", MeshData::Quad())->GetTransform();
    AddShape(Color::Gray, {0.6f, 0.5f, 0}, "Diffuse", MeshData::Sphere())
        ->GetTransform()
        ->SetLocalScale(Vector3::One * 0.3f);
    const auto widgets = AddCamera();
    widgets->Depth = 1;
    widgets->Multisampling = false;
    widgets->ClearFlags = CameraClearFlags::Nothing;
    widgets->CullingMask = LayerMask::Of(Layers::UI);
    AddShape(Color::Green, {0.3f, -0.6f, 0})->GetObject()->SetLayer(Layers::UI);
    for (const bool overLast : {false, true})
        for (const Vector3 step : {Vector3{0.05f, 0.02f, 0}, {1.2f, 0.8f, 0}}) {
            walker->SetLocalPose({-0.8f, -0.4f, 0}, Quaternion::Euler(0, 0, 20), Vector3::One * 0.3f);
            Graphics::SetScreenSamples(4);
            widgets->GetObject()->SetActive(overLast);
            Graphics::DrawFrame();
            widgets->GetObject()->SetActive(false);
            walker->SetPosition(walker->Position() + step);
            const Image next = Graphics::CaptureScreen();
            Graphics::SetScreenSamples(4);
            EXPECT_TRUE(next.Pixels == Graphics::CaptureScreen().Pixels)
                << "after a step of " << step.X << ", " << step.Y << (overLast ? " over widgets" : "");
        }
}

TEST_F(DrawingTest, WhatIsDrawnOverTheSoftenedPictureGoesWithIt)
{
    // Seen from above: a ball that stands still, one that walks, and a square that a plain camera draws over them for
    // one frame, as widgets are drawn over the world.
    View->BackgroundColor = Color::White;
    View->CullingMask = LayerMask::Of(Layers::Default);
    View->GetTransform()->SetLocalPose({5, 10, 0}, Quaternion::Euler(90, 0, 0), Vector3::One);
    AddShape(Color::Gray, {4.4f, 0.2f, 0.5f}, "Diffuse", MeshData::Sphere())
        ->GetTransform()
        ->SetLocalScale(Vector3::One * 0.3f);
    const auto walker = AddShape(Color::Red, {4.2f, 0.2f, -0.6f}, "Diffuse", MeshData::Sphere())->GetTransform();
    walker->SetLocalScale(Vector3::One * 0.3f);
    const auto widgets = AddCamera();
    widgets->Depth = 1;
    widgets->Multisampling = false;
    // It leaves the depths as it finds them; the softening clears them.
    widgets->ClearFlags = CameraClearFlags::Nothing;
    widgets->CullingMask = LayerMask::Of(Layers::UI);
    AddShape(Color::Green, {0, 0, 5})->GetObject()->SetLayer(Layers::UI);
    for (int frame = 0; frame < 3; ++frame) {
        Graphics::DrawFrame();
        EXPECT_TRUE(Looks(At(0, 0), Color::Green)) << "frame " << frame;
    }

    widgets->SetEnabled(false);
    for (const Vector3 step : {Vector3{0, 0, 0}, {0.1f, 0, 0.03f}}) {
        walker->SetPosition(walker->Position() + step);
        Graphics::DrawFrame();
        const Image drawn = Graphics::CaptureScreen();
        // A new screen draws all of it afresh.
        Graphics::SetScreenSamples(4);
        EXPECT_TRUE(drawn.Pixels == Graphics::CaptureScreen().Pixels) << "after a step of " << step.X;
        widgets->SetEnabled(true);
        Graphics::DrawFrame();
        widgets->SetEnabled(false);
    }

    // Steps with nothing drawn over the world, then the widgets for one frame, then none: the frame after them must
    // show the walker where it went, and nothing where it was.
    for (int frame = 0; frame < 3; ++frame) {
        walker->SetPosition(walker->Position() + Vector3{0.1f, 0, 0.05f});
        Graphics::DrawFrame();
    }
    widgets->SetEnabled(true);
    Graphics::DrawFrame();
    widgets->SetEnabled(false);
    Graphics::DrawFrame();
    const Image drawn = Graphics::CaptureScreen();
    Graphics::SetScreenSamples(4);
    EXPECT_TRUE(drawn.Pixels == Graphics::CaptureScreen().Pixels) << "after steps without the widgets";
}

TEST_F(DrawingTest, AWalkerLeavesNoTraceOnThePictureOfWhatStandsStill)
{
    // Seen from above on a screen of many squares: balls that stand still with their shadows, one high enough for the
    // walker to pass under it, a glass one that is blended over the rest, and the walker with its shadow, which steps,
    // jumps, and leaves the view and comes back.
    Screen::SetSize(320, 240);
    Graphics::SetScreenSamples(4);
    View->BackgroundColor = Color::White;
    View->GetTransform()->SetLocalPose({5, 10, 0}, Quaternion::Euler(90, 0, 0), Vector3::One);
    const auto ball = [](Vector3 at, Color color = Color::Gray, std::string_view shader = "Diffuse") {
        const auto shape = AddShape(color, at, shader, MeshData::Sphere());
        shape->GetTransform()->SetLocalScale(Vector3::One * 0.3f);
        shape->GetObject()->AddComponent<BlobShadow>();
        return shape->GetTransform();
    };
    for (const Vector3 at : {Vector3{4.4f, 0.2f, 0.5f}, {5.6f, 0.2f, -0.5f}, {4.8f, 0.7f, -0.3f}})
        ball(at);
    ball({5.3f, 0.4f, 0.2f}, Color::Blue.WithAlpha(0.5f), "Unlit/Transparent");
    const auto walker = ball({4.2f, 0.2f, -0.6f}, Color::Red);
    const auto walk = [&](Vector3 step, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            walker->SetPosition(walker->Position() + step);
            RunFrames(1);
            Graphics::DrawFrame();
        }
    };
    walk({0.07f, 0, 0.03f}, 12);
    walk({0.6f, 0, 0.5f}, 1);
    walk({0, 0, 0.04f}, 6);
    walk({0, 0, 5}, 1);
    walk({-0.05f, 0, -5}, 1);
    walk({-0.05f, 0, -0.02f}, 6);
    const Image walked = Graphics::CaptureScreen();
    // A new screen draws all of it afresh.
    Graphics::SetScreenSamples(4);
    EXPECT_TRUE(walked.Pixels == Graphics::CaptureScreen().Pixels);

    // It stops, long enough to join what stands still, and walks on: each changes what the rest of the picture rests
    // on, and the frame after each starts from the one in which it changed.
    const auto stand = [&] {
        RunFrames(1);
        Graphics::DrawFrame();
    };
    const auto drawnAfresh = [](const char* then) {
        const Image drawn = Graphics::CaptureScreen();
        Graphics::SetScreenSamples(4);
        EXPECT_TRUE(drawn.Pixels == Graphics::CaptureScreen().Pixels) << then;
    };
    walk({0.05f, 0, 0.02f}, 4);
    RunFrames(12);
    stand();
    stand();
    drawnAfresh("after it stopped");
    stand();
    stand();
    walk({0.05f, 0, 0.02f}, 2);
    drawnAfresh("after it walked on");
}

TEST_F(DrawingTest, AFigureThatBendsIsSoftenedAgainOnlyAroundWhereItsBonesPlaceIt)
{
    // Seen slantwise from above, away from the world's origin: balls that stand still with their shadows, and a
    // figure of two bones, the upper of which bends it to and fro each frame. Every frame is drawn again whole and the
    // two compared.
    Screen::SetSize(320, 240);
    Graphics::SetScreenSamples(4);
    View->BackgroundColor = Color::White;
    View->OrthographicSize = 2;
    View->GetTransform()->SetLocalPose({5, 6, -6}, Quaternion::Euler(45, 0, 0), Vector3::One);
    for (const Vector3 at : {Vector3{3.8f, 0.3f, 0.4f}, {6.1f, 0.3f, -0.3f}}) {
        const auto ball = AddShape(Color::Gray, at, "Diffuse", MeshData::Sphere());
        ball->GetTransform()->SetLocalScale(Vector3::One * 0.6f);
        ball->GetObject()->AddComponent<BlobShadow>();
    }
    // The squares of 8 pixels that the box of the figure's extent, as seen, takes with the softening's reach of 6
    // around it.
    const auto extentSquares = [&](SkinnedMeshRenderer& figure) {
        const Bounds extent = figure.WorldBounds();
        std::optional<Rect> seen;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 point = View->WorldToScreenPoint({corner & 1 ? extent.Max().X : extent.Min().X,
                                                            corner & 2 ? extent.Max().Y : extent.Min().Y,
                                                            corner & 4 ? extent.Max().Z : extent.Min().Z});
            const Rect dot = Rect::FromMinMax(point.XY(), point.XY());
            seen = seen ? seen->Union(dot) : dot;
        }
        std::set<std::pair<int, int>> squares;
        for (int row = int(std::floor((seen->Y - 6) / 8)); row < int(std::ceil((seen->YMax() + 6) / 8)); ++row)
            for (int column = int(std::floor((seen->X - 6) / 8)); column < int(std::ceil((seen->XMax() + 6) / 8));
                 ++column)
                squares.emplace(column, row);
        return squares;
    };
    // With its upper half's weights adding up to less than one, the drawing pulls those vertices towards the origin,
    // away from where its bones alone would place them, and out of the box of its extent.
    for (const float upperWeights : {1.0f, 0.9f}) {
        MeshData shape = MeshData::Sphere();
        for (Vector3& position : shape.Positions) {
            position = {position.X * 0.25f, (position.Y + 0.5f) * 2, position.Z * 0.25f};
            shape.BoneWeights.push_back(position.Y > 1 ? BoneWeight{{1}, {upperWeights}} : BoneWeight{{0}, {1}});
        }
        shape.BindPoses = {Matrix4::Identity, Matrix4::Translate({0, -1, 0})};
        const auto root = SceneObject::Create()->GetTransform();
        root->SetPosition({5, 0, 0});
        const auto upper = SceneObject::Create()->GetTransform();
        upper->SetParent(root);
        upper->SetLocalPose({0, 1, 0}, Quaternion::Identity, Vector3::One);
        const auto figure = SceneObject::Create()->AddComponent<SkinnedMeshRenderer>();
        figure->GetTransform()->SetPosition({5, 0, 0});
        figure->SharedMesh = NewThing<Mesh>(shape);
        figure->SetSharedMaterial(NewThing<Material>("Diffuse"));
        figure->SharedMaterial()->SetMainColor(Color::Red);
        figure->Bones = {root, upper};

        Graphics::CompareWithWholeFrames(true);
        const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
        std::set<std::pair<int, int>> last;
        int softened = 0;
        int extents = 0;
        for (int frame = 0; frame < 24; ++frame) {
            const float swing = float(frame) * 0.7f;
            upper->SetLocalRotation(Quaternion::Euler(45 * std::cos(swing), 0, 45 * std::sin(swing)));
            RunFrames(1);
            Graphics::DrawFrameIfChanged();
            // Where it was and where it is.
            std::set<std::pair<int, int>> reached = extentSquares(*figure);
            reached.insert(last.begin(), last.end());
            last = extentSquares(*figure);
            if (frame < 4)
                continue;
            EXPECT_EQ(Graphics::Stats().SoftenedWhole, 0) << upperWeights << ", frame " << frame;
            EXPECT_GT(Graphics::Stats().SquaresSoftened, 0) << upperWeights << ", frame " << frame;
            softened += Graphics::Stats().SquaresSoftened;
            extents += int(reached.size());
        }
        // The box of the extent holds the bent half in the world's axes, and so more than the figure reaches as seen.
        if (upperWeights == 1)
            EXPECT_LT(softened, extents * 9 / 10);
        EXPECT_GE(Graphics::ComparedFrames().Frames, 24) << upperWeights;
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << upperWeights;
        for (const auto& gone : {figure->GetObject(), upper->GetObject(), root->GetObject()})
            DestroyNow(gone);
    }
}

TEST_F(DrawingTest, AShadowTurnedOnTheScreenIsSoftenedAgainAroundItsQuadAloneNotAllOfItsBox)
{
    // Seen from above: a floor of four colours, whose edges the softening blends, and over it a long shadow turned
    // half a right angle, which steps and turns a little each frame. Every frame is drawn again whole and the two
    // compared.
    Screen::SetSize(320, 240);
    Graphics::SetScreenSamples(4);
    View->BackgroundColor = Color::White;
    View->GetTransform()->SetLocalPose({5, 10, 0}, Quaternion::Euler(90, 0, 0), Vector3::One);
    const auto floor = AddShape(Color::White, {5, 0, 0});
    floor->GetTransform()->SetLocalPose({5, 0, 0}, Quaternion::Euler(90, 0, 0), Vector3::One * 1.6f);
    floor->SharedMaterial()->SetMainTexture(FourColours());
    const auto shadow = SceneObject::Create()->AddComponent<BlobShadow>();
    shadow->Size = {1.4f, 0.3f};
    const auto place = shadow->GetTransform();
    // The squares of 8 pixels that the box of the shadow's quad, as seen, takes with the softening's reach of 6.
    const auto boxSquares = [&] {
        std::optional<Rect> seen;
        for (const Vector3 corner :
             {Vector3{-0.7f, 0, -0.15f}, {-0.7f, 0, 0.15f}, {0.7f, 0, 0.15f}, {0.7f, 0, -0.15f}}) {
            const Vector3 point = View->WorldToScreenPoint(place->TransformPoint(corner));
            const Rect dot = Rect::FromMinMax(point.XY(), point.XY());
            seen = seen ? seen->Union(dot) : dot;
        }
        std::set<std::pair<int, int>> squares;
        for (int row = int(std::floor((seen->Y - 6) / 8)); row < int(std::ceil((seen->YMax() + 6) / 8)); ++row)
            for (int column = int(std::floor((seen->X - 6) / 8)); column < int(std::ceil((seen->XMax() + 6) / 8));
                 ++column)
                squares.emplace(column, row);
        return squares;
    };
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    std::set<std::pair<int, int>> last;
    int softened = 0;
    int boxes = 0;
    for (int frame = 0; frame < 24; ++frame) {
        place->SetLocalPose({4.8f + float(frame) * 0.017f, 0.01f, 0.1f - float(frame) * 0.011f},
                            Quaternion::Euler(0, 45 + float(frame) * 1.5f, 0), Vector3::One);
        RunFrames(1);
        Graphics::DrawFrameIfChanged();
        // Where it was and where it is.
        std::set<std::pair<int, int>> reached = boxSquares();
        reached.insert(last.begin(), last.end());
        last = boxSquares();
        if (frame < 4)
            continue;
        EXPECT_EQ(Graphics::Stats().SoftenedWhole, 0) << "frame " << frame;
        EXPECT_GT(Graphics::Stats().SquaresSoftened, 0) << "frame " << frame;
        softened += Graphics::Stats().SquaresSoftened;
        boxes += int(reached.size());
    }
    EXPECT_LT(softened, boxes * 3 / 4);
    EXPECT_GE(Graphics::ComparedFrames().Frames, 24);
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
}

TEST_F(DrawingTest, AFrameNotDrawnForItsKeyIsComparedAsItStandsWithTheFrameDrawnWhole)
{
    // A picture whose pixels change behind its key's back: the frame that follows looks as the last to the key and is
    // not drawn, so the screen keeps a stale picture, which the frame drawn whole finds.
    const auto picture = FourColours();
    AddShape(Color::White)->SharedMaterial()->SetMainTexture(picture);
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    RunFrames(1);
    int drawn = 0;
    while (drawn < 3 && Graphics::DrawFrameIfChanged())
        ++drawn;
    ASSERT_GT(drawn, 0);
    ASSERT_LT(drawn, 3);
    EXPECT_EQ(Graphics::ComparedFrames().Frames, drawn + 1);
    EXPECT_EQ(Graphics::ComparedFrames().Unchanged, 1);
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);

    picture->Bind(0);
    const std::array<Color32, 4> yellow{
        {{255, 255, 0, 255}, {255, 255, 0, 255}, {255, 255, 0, 255}, {255, 255, 0, 255}}};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, yellow.data());
    EXPECT_FALSE(Graphics::DrawFrameIfChanged());
    EXPECT_EQ(Graphics::ComparedFrames().Unchanged, 2);
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 1);
}

TEST_F(DrawingTest, AtRestOnlyWhatADrawChangedIsSoftenedAgainNotAllOfItsBoxNorWhatIsHidden)
{
    // A floor of four colours, whose edges the softening blends, a card that stands nearer, and between them a blue
    // square that steps along each frame, first wholly behind the card, then half out from under it. Every frame is
    // drawn again whole and the two compared.
    const auto mover = FloorCardAndSquare({0.1f, 0, 1});
    // The squares of 8 pixels that its box, as seen, takes with the softening's reach of 6.
    const auto boxSquares = [&] {
        const Vector3 low = View->WorldToScreenPoint(mover->Position() - Vector3{0.15f, 0.15f, 0});
        const Vector3 high = View->WorldToScreenPoint(mover->Position() + Vector3{0.15f, 0.15f, 0});
        std::set<std::pair<int, int>> squares;
        for (int row = int(std::floor((low.Y - 6) / 8)); row < int(std::ceil((high.Y + 6) / 8)); ++row)
            for (int column = int(std::floor((low.X - 6) / 8)); column < int(std::ceil((high.X + 6) / 8)); ++column)
                squares.emplace(column, row);
        return squares;
    };
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    const auto walk = [&](Vector3 from, int frames) {
        mover->SetPosition(from);
        std::set<std::pair<int, int>> last;
        int softened = 0;
        int boxes = 0;
        for (int frame = 0; frame < frames; ++frame) {
            mover->SetPosition(mover->Position() + Vector3{0.012f, 0, 0});
            RunFrames(1);
            Graphics::DrawFrameIfChanged();
            std::set<std::pair<int, int>> reached = boxSquares();
            reached.insert(last.begin(), last.end());
            last = boxSquares();
            if (frame < 4)
                continue;
            EXPECT_EQ(Graphics::Stats().SoftenedWhole, 0) << "frame " << frame;
            softened += Graphics::Stats().SquaresSoftened;
            boxes += int(reached.size());
        }
        return std::pair{softened, boxes};
    };
    // Behind the card it changes no pixel, and nothing is softened again.
    const auto [hidden, hiddenBoxes] = walk({0.1f, 0, 1}, 20);
    EXPECT_EQ(hidden, 0);
    EXPECT_GT(hiddenBoxes, 0);
    // Half out, over the floor's edges, its plain blue changes only along its side that moves.
    const auto [shown, shownBoxes] = walk({-0.3f, -0.1f, 1}, 20);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, shownBoxes / 2);
    EXPECT_GE(Graphics::ComparedFrames().Frames, 40);
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
}

TEST_F(DrawingTest, AtRestAChangeOfOneColumnOfPixelsIsSoftenedAgainWhereverItFallsInItsRow)
{
    // The picture read back at rest is compared with the last frame's some pixels at a time where they agree: a
    // change of one pixel in a row must be found whatever its place among them, and in the last pixels of a row whose
    // width they do not divide. A line one pixel wide stands each frame at another column over a floor of four
    // colours, far from where it stood the frame before, at each place within eight columns and along the screen's
    // right edge; every frame is drawn again whole and the two compared.
    Screen::SetSize(317, 240);
    Graphics::SetScreenSamples(4);
    const auto floor = AddShape(Color::White, {0, 0, 2});
    floor->GetTransform()->SetLocalScale(Vector3::One * 2.5f);
    floor->SharedMaterial()->SetMainTexture(FourColours());
    const auto line = AddShape(Color::Blue, {0, 0, 1})->GetTransform();
    // 120 pixels to the view's unit; a column's pixels from its left edge, the view's middle at 158.5.
    line->SetLocalScale({1.0f / 120, 0.5f, 1});
    const auto column = [](int x) { return Vector3{(float(x) - 158) / 120, 0.1f, 1}; };
    std::vector<int> columns;
    for (int place = 0; place < 8; ++place)
        columns.insert(columns.end(), {40 + place, 200 + place});
    for (int edge = 312; edge < 317; ++edge)
        columns.insert(columns.end(), {edge, 120 + edge % 8});
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    // The first frames at rest soften the whole picture.
    for (const int x : {100, 260, 100, 260}) {
        line->SetPosition(column(x));
        RunFrames(1);
        Graphics::DrawFrameIfChanged();
    }
    int softened = 0;
    for (int round = 0; round < 2; ++round)
        for (const int x : columns) {
            line->SetPosition(column(x));
            RunFrames(1);
            Graphics::DrawFrameIfChanged();
            EXPECT_EQ(Graphics::Stats().SoftenedWhole, 0) << "column " << x;
            softened += Graphics::Stats().SquaresSoftened;
        }
    EXPECT_GT(softened, 0);
    EXPECT_GE(Graphics::ComparedFrames().Frames, int(2 * columns.size()) + 4);
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
}

TEST_F(DrawingTest, ThePictureReadBackAtRestFollowsItThroughAResizeAHiddenWorldAndADrag)
{
    // The squares softened again at rest are those whose pixels, read back, differ from the picture read the frame
    // before: whatever comes between two frames at rest must leave what was read as the picture stands, or squares
    // that changed are left as they were. A square walks over a floor of four colours, half under a nearer card,
    // while the screen is made smaller and as it was, the world is hidden and shown again, and the camera is dragged
    // and let go; every frame is drawn again whole and the two compared.
    const auto mover = FloorCardAndSquare({-0.3f, -0.1f, 1});
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] {
        Graphics::CompareWithWholeFrames(false);
        Graphics::SetScreenCover({});
    });
    // At rest it steps to and fro between two spots, the second half under the card.
    int steps = 0;
    const auto frame = [&] {
        mover->SetPosition({++steps % 2 ? 0.0f : -0.3f, -0.1f, 1});
        RunFrames(1);
        Graphics::DrawFrameIfChanged();
    };
    // Frames at rest after the change: some of the squares that the square's box reaches are held as they were, and
    // none of the frames differs from its whole drawing.
    const auto atRest = [&](const std::string& after) {
        int held = 0;
        for (int still = 0; still < 12; ++still) {
            frame();
            held += Graphics::Stats().SquaresHeldSoft;
            EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << after << ", frame " << still;
        }
        EXPECT_GT(held, 0) << after;
    };
    atRest("at first");
    // Dragged away and back to where it stood while the square stands apart, for an even and an odd count of frames:
    // on one of them the square comes back to where the picture read last, before the drag, showed it.
    const auto drag = [&](int frames) {
        for (int dragged = 1; dragged <= frames; ++dragged) {
            View->GetTransform()->SetPosition({dragged < frames ? -0.03f * float(dragged) : 0, 0, -10});
            mover->SetPosition({-0.7f, -0.1f, 1});
            RunFrames(1);
            Graphics::DrawFrameIfChanged();
        }
    };
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"the screen made smaller and as it was",
         [&] {
             Screen::SetSize(240, 200);
             frame();
             frame();
             Screen::SetSize(320, 240);
         }},
        {"the world hidden and shown again",
         [&] {
             Graphics::SetScreenCover([] { return std::optional(1.0f); });
             for (int hidden = 0; hidden < 3; ++hidden)
                 frame();
             Graphics::SetScreenCover({});
         }},
        {"the camera dragged for 5 frames", [&] { drag(5); }},
        {"the camera dragged for 6 frames", [&] { drag(6); }},
    };
    for (const auto& [change, make] : changes) {
        make();
        atRest(change);
    }
    EXPECT_GE(Graphics::ComparedFrames().Frames, 60);
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
}

TEST_F(DrawingTest, TheShadowsOfWhatStandsStillAreKeptWithItButWhereAWalkerMeetsThem)
{
    if (!Graphics::Info().IsSoftware)
        GTEST_SKIP() << "Only a software driver keeps a picture of what stands still";
    // Seen from above: a walker of glass, blended before the shadows, whose own shadow comes first among them, so that
    // those that stand still are blended after it where they meet; and two balls that stand still with theirs.
    Screen::SetSize(320, 240);
    Graphics::SetScreenSamples(4);
    View->BackgroundColor = Color::White;
    View->GetTransform()->SetLocalPose({5, 10, 0}, Quaternion::Euler(90, 0, 0), Vector3::One);
    const auto ball = [](Vector3 at, Color color, std::string_view shader = "Diffuse") {
        const auto shape = AddShape(color, at, shader, MeshData::Sphere());
        shape->GetTransform()->SetLocalScale(Vector3::One * 0.3f);
        shape->GetObject()->AddComponent<BlobShadow>()->Size = {1.6f, 1.6f};
        return shape->GetTransform();
    };
    const auto walker = ball({4, 0.2f, -0.7f}, Color::Red.WithAlpha(0.6f), "Unlit/Transparent");
    ball({4.4f, 0.2f, 0.5f}, Color::Gray);
    ball({5.6f, 0.2f, -0.5f}, Color::Gray);
    // A mark of glass that floats over the walker, blended after every shadow, as the marks over heads are.
    const auto mark = AddShape(Color::Blue.WithAlpha(0.5f), {4, 1.5f, -0.7f}, "Unlit/Transparent", MeshData::Sphere());
    mark->GetTransform()->SetLocalScale(Vector3::One * 0.1f);
    mark->SharedMaterial()->SetRenderQueue(RenderQueues::Overlay);
    const int sphere = 2 * int(MeshData::Sphere().Triangles().size() / 3);
    // The triangles that a frame drew, but for the walker's and its mark's.
    const auto walk = [&](Vector3 step, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            walker->SetPosition(walker->Position() + step);
            mark->GetTransform()->SetPosition(mark->GetTransform()->Position() + step);
            RunFrames(1);
            Graphics::DrawFrame();
        }
        return Graphics::Stats().Triangles - sphere;
    };
    walk({0, 0, 0.01f}, 4);
    EXPECT_EQ(walk({0, 0, 0.01f}, 1), 2) << "the walker's shadow alone, away from the rest";
    EXPECT_EQ(walk({0.02f, 0, 0.06f}, 18), 4) << "the shadow that it walks over is drawn again after its own";
    EXPECT_EQ(walk({0.06f, 0, 0.005f}, 25), 2) << "once it is away again";

    // Each frame looks as one drawn whole, while it walks over one shadow and past the other and stands still.
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    walk({-0.06f, 0, -0.005f}, 25);
    walk({-0.02f, 0, -0.06f}, 18);
    walk({0.07f, 0, 0.01f}, 24);
    RunFrames(12);
    for (int frame = 0; frame < 3; ++frame)
        Graphics::DrawFrame();
    EXPECT_GT(Graphics::ComparedFrames().Frames, 60);
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
}

TEST_F(DrawingTest, AFrameDrawnWhileTheCameraIsDraggedLooksAsOneDrawnAfreshThere)
{
    // Its dress form turns and its sparkles fly while the camera is dragged in steps of less than a pixel, of many
    // pixels, back and forth, and stopped.
    const auto camera = ShowroomUnderWidgets();
    ASSERT_TRUE(camera);
    const auto start = camera->GetTransform()->Position();
    const struct {
        Vector3 Step;
        int Frames;
    } drags[] = {
        {{0.004f, 0, -0.003f}, 4}, {{0.3f, 0, 0.2f}, 3}, {{-0.25f, 0, 0.1f}, 2}, {{}, 3}, {{0, 0, -0.05f}, 5},
    };
    for (const auto& [step, frames] : drags) {
        for (int frame = 0; frame < frames; ++frame) {
            camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + step);
            RunFrames(1);
            Graphics::DrawFrame();
        }
        const Image dragged = Graphics::CaptureScreen();
        // A new screen has no picture of what stood still to start from.
        Graphics::SetScreenSamples(4);
        const Image afresh = Graphics::CaptureScreen();
        EXPECT_EQ(CountDifferences(dragged, afresh), 0)
            << "after " << frames << " steps of " << step.X << ", " << step.Z;
    }
    EXPECT_NE(camera->GetTransform()->Position(), start);
}

TEST_F(DrawingTest, TheSkyDrawnOnlyAboveAFloorThatCoversItsRowsLooksAsTheWholeSky)
{
    // A paving of squares that meet corner on corner, and a box on it, under the sky, seen from above and dragged.
    MeshData paving{.SubMeshes = {{}}};
    for (int x = -8; x < 8; ++x) {
        for (int z = -8; z < 8; ++z) {
            const int first = int(paving.Positions.size());
            for (const auto [cornerX, cornerZ] : {std::pair{x, z}, {x, z + 1}, {x + 1, z + 1}, {x + 1, z}}) {
                paving.Positions.push_back({float(cornerX), 0, float(cornerZ)});
                paving.Uv.push_back({float(cornerX + 8) / 16, float(cornerZ + 8) / 16});
            }
            paving.Normals.insert(paving.Normals.end(), 4, Vector3::Up);
            paving.SubMeshes[0].insert(paving.SubMeshes[0].end(),
                                       {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    const auto floor = AddShape(Color::White, {}, "Unlit/Texture", paving);
    floor->SharedMaterial()->SetMainTexture(FourColours());
    AddShape(Color::Blue, {1, 0.5f, 2}, "Diffuse", MeshData::Cube());
    Screen::SetSize(160, 90);
    View->Orthographic = false;
    View->FieldOfView = 60;
    View->ClearFlags = CameraClearFlags::Gradient;
    View->BackgroundColor = Color::Red;
    View->SkyColor = Color::Green;

    const Vector3 steps[] = {
        {0.013f, 0, 0.007f}, {0.4f, 0, -0.3f}, {-0.25f, 0.1f, 0.5f}, {0.002f, 0, 0}, {0, 0, -0.05f}};
    const auto drag = [&](bool cut) {
        Camera::CutSkyUnderFloors(cut);
        View->GetTransform()->SetLocalPose({0, 3, -6}, Quaternion::Euler(24, 10, 0), Vector3::One);
        std::vector<std::pair<Image, int>> views;
        for (const Vector3 step : steps) {
            for (int frame = 0; frame < 3; ++frame) {
                View->GetTransform()->SetPosition(View->GetTransform()->Position() + step);
                Graphics::DrawFrame();
                const int rows = Graphics::Stats().GradientRows;
                views.emplace_back(Graphics::CaptureScreen(), rows);
            }
        }
        return views;
    };
    const auto whole = drag(false);
    const auto cut = drag(true);
    for (std::size_t view = 0; view < whole.size(); ++view) {
        SCOPED_TRACE(view);
        EXPECT_EQ(cut[view].first.Pixels, whole[view].first.Pixels);
        EXPECT_EQ(whole[view].second, 90);
        EXPECT_LT(cut[view].second, 60) << "the floor covers the lower rows from side to side";
        EXPECT_GT(cut[view].second, 10) << "the sky shows above the floor";
    }
}

TEST_F(DrawingTest, AFloorWhoseSquaresMeetARoundingApartLeavesNoPixelBetweenThemToWhatLiesBehind)
{
    // Squares of a millimetre, each with its far corners drawn in by a rounding, so that it meets the next about
    // 10^-7 m short, as squares laid by different sums do; seen from close above (the seams, rare in a street seen
    // from afar, then cross many pixels), sharp, over a colour that nothing else has, and moved by less than a pixel.
    const auto pave = [](float shortBy) {
        MeshData paving{.SubMeshes = {{}}};
        for (int x = 1000; x < 1150; ++x) {
            for (int z = 1000; z < 1150; ++z) {
                const float left = float(x) / 1000;
                const float near = float(z) / 1000;
                const float right = std::nextafter(float(x + 1) / 1000, 0.0f) - shortBy;
                const float far = std::nextafter(float(z + 1) / 1000, 0.0f);
                const int first = int(paving.Positions.size());
                for (const auto [cornerX, cornerZ] : {std::pair{left, near}, {left, far}, {right, far}, {right, near}})
                    paving.Positions.push_back({cornerX, 0, cornerZ});
                paving.Normals.insert(paving.Normals.end(), 4, Vector3::Up);
                paving.SubMeshes[0].insert(paving.SubMeshes[0].end(),
                                           {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
        return paving;
    };
    const MeshData rounded = pave(0);
    EXPECT_NE(rounded.Positions[2].X, rounded.Positions[4 * 150].X) << "two squares that should meet lie apart";
    const auto floor = AddShape(Color::Green, {}, "Unlit/Texture", rounded);
    Screen::SetSize(640, 360);
    View->Orthographic = false;
    View->FieldOfView = 60;
    View->NearClip = 0.01f;
    View->Multisampling = false;
    View->ClearFlags = CameraClearFlags::SolidColor;
    View->BackgroundColor = Color::Red;
    const auto bare = [&] {
        View->GetTransform()->SetLocalPose({1.075f, 0.045f, 1.075f}, Quaternion::Euler(90, 10, 0), Vector3::One);
        std::vector<int> found;
        for (int view = 0; view < 40; ++view) {
            View->GetTransform()->SetPosition(View->GetTransform()->Position() + Vector3{0.000037f, 0, 0.000023f});
            Graphics::DrawFrame();
            const Image picture = Graphics::CaptureScreen();
            found.push_back(
                int(std::ranges::count_if(picture.Pixels, [](Color32 pixel) { return pixel.R > pixel.G; })));
        }
        return found;
    };
    EXPECT_THAT(bare(), testing::Each(0));

    // A gap as wide as a fifth of a square is no seam, and is drawn as it is.
    floor->GetComponent<MeshFilter>()->SharedMesh = NewThing<Mesh>(pave(0.0002f));
    EXPECT_THAT(bare(), testing::Each(testing::Gt(10000)));
}

TEST_F(DrawingTest, WhatLiesUnderAFloorIsLeftOutOnlyWhereTheFloorHidesItFromTheEyeAndLooksTheSame)
{
    // A street of squares, and a floor raised a little above it, the gap open at the sides: seen slantwise, the street
    // under the floor's nearer edge shows through the gap, though it lies within the floor in plan. A box lies wholly
    // under the floor, another stands through it.
    const auto squares = [](int fromX, int toX, int fromZ, int toZ, float height) {
        MeshData paving{.SubMeshes = {{}}};
        for (int x = fromX; x < toX; ++x) {
            for (int z = fromZ; z < toZ; ++z) {
                const int first = int(paving.Positions.size());
                for (const auto [cornerX, cornerZ] : {std::pair{x, z}, {x, z + 1}, {x + 1, z + 1}, {x + 1, z}}) {
                    paving.Positions.push_back({float(cornerX), height, float(cornerZ)});
                    paving.Uv.push_back({float(cornerX) / 3, float(cornerZ) / 3});
                }
                paving.Normals.insert(paving.Normals.end(), 4, Vector3::Up);
                paving.SubMeshes[0].insert(paving.SubMeshes[0].end(),
                                           {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
        return paving;
    };
    const auto street = AddShape(Color::White, {}, "Unlit/Texture", squares(-12, 12, -12, 12, -0.3f));
    street->SharedMaterial()->SetMainTexture(FourColours());
    AddShape(Color(0.8f, 0.7f, 0.5f), {}, "Unlit/Texture", squares(-2, 2, -1, 4, 0));
    AddShape(Color::Blue, {0.5f, -0.6f, 1.5f}, "Diffuse", MeshData::Cube())
        ->GetTransform()
        ->SetLocalScale({1, 0.4f, 1});
    AddShape(Color::Magenta, {1.5f, 0.1f, 3}, "Diffuse", MeshData::Cube());
    Screen::SetSize(320, 180);
    View->Orthographic = false;
    View->FieldOfView = 60;
    View->NearClip = 0.05f;
    View->ClearFlags = CameraClearFlags::SolidColor;
    View->BackgroundColor = Color::Red;

    // From high above, slantwise from each side, low over the street, close over the floor where the near plane cuts
    // it, and from below the street; each moved a little between frames.
    const std::pair<Vector3, Vector3> poses[] = {
        {{0, 6, 1.5f}, {90, 0, 0}},   {{0, 3, -4}, {35, 0, 0}},
        {{-5, 2, 1.5f}, {25, 90, 0}}, {{4, 1.2f, 6}, {15, 210, 0}},
        {{0, 0.4f, -6}, {4, 0, 0}},   {{0.3f, 0.08f, 1}, {60, 20, 0}},
        {{0, -2, 1.5f}, {-60, 0, 0}}, {{-1.9f, 0.6f, -0.9f}, {50, 40, 0}},
    };
    const auto look = [&](bool leaveOut) {
        Camera::LeaveOutWhatFloorsHide(leaveOut);
        std::vector<std::pair<Image, int>> views;
        for (const auto& [place, angles] : poses) {
            View->GetTransform()->SetLocalPose(place, Quaternion::Euler(angles), Vector3::One);
            for (int frame = 0; frame < 3; ++frame) {
                View->GetTransform()->SetPosition(View->GetTransform()->Position() + Vector3{0.011f, 0.003f, 0.007f});
                Graphics::DrawFrame();
                const int triangles = Graphics::Stats().Triangles;
                views.emplace_back(Graphics::CaptureScreen(), triangles);
            }
        }
        return views;
    };
    const auto whole = look(false);
    const auto cut = look(true);
    Camera::LeaveOutWhatFloorsHide(true);
    ASSERT_EQ(cut.size(), whole.size());
    for (std::size_t view = 0; view < whole.size(); ++view) {
        SCOPED_TRACE(view);
        EXPECT_EQ(cut[view].first.Pixels, whole[view].first.Pixels);
        EXPECT_LE(cut[view].second, whole[view].second);
    }
    // From above, the street under the floor, and the box under it, are left out; from below, nothing.
    EXPECT_LT(cut[0].second, whole[0].second - 30);
    EXPECT_LT(cut[3].second, whole[3].second - 10);
    EXPECT_EQ(cut[18].second, whole[18].second);
}

TEST_F(DrawingTest, WhileTheCameraMovesItsEdgesAreLeftSharpWithinAFewLevelsOfTheSoftenedFrame)
{
    // From the second frame of a move on, each frame is drawn as without softening; the first that stands still is
    // softened whole, as the test above asks. A sharp frame stays close to the softened one: its edges differ, a few
    // hundredths of the pixels, and little else.
    const auto camera = ShowroomUnderWidgets();
    ASSERT_TRUE(camera);
    const struct {
        Vector3 Step;
        int Frames;
    } drags[] = {{{0.004f, 0, -0.003f}, 3}, {{0.3f, 0, 0.2f}, 2}, {{-0.25f, 0, 0.1f}, 5}};
    for (const auto& [step, frames] : drags) {
        for (int frame = 0; frame < frames; ++frame) {
            camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + step);
            RunFrames(1);
            Graphics::DrawFrame();
        }
        // The frame that this draws moves the camera once more.
        camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + step);
        const Image moving = Graphics::CaptureScreen();
        Graphics::SetScreenSamples(1);
        const Image sharp = Graphics::CaptureScreen();
        Graphics::SetScreenSamples(4);
        const Image still = Graphics::CaptureScreen();
        const std::string drag = fmt::format("after {} steps of {}, {}", frames + 1, step.X, step.Z);
        EXPECT_EQ(CountDifferences(moving, sharp, 0), 0) << drag;
        const int apart = CountDifferences(moving, still);
        EXPECT_GT(apart, 0) << drag;
        EXPECT_LE(apart, int(moving.Pixels.size()) / 20) << drag;
        double levels = 0;
        for (std::size_t pixel = 0; pixel < moving.Pixels.size(); ++pixel)
            for (const auto channel : {&Color32::R, &Color32::G, &Color32::B})
                levels += std::abs(moving.Pixels[pixel].*channel - still.Pixels[pixel].*channel);
        EXPECT_LE(levels / (3.0 * double(moving.Pixels.size())), 1.0) << drag;
    }

    // In a window a frame that would look as the last is not drawn; where the camera stops on the place of the last
    // moving frame, that frame was left sharp, and is drawn once more to be softened.
    for (int frame = 0; frame < 3; ++frame) {
        camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3{0.1f, 0, 0});
        EXPECT_TRUE(Graphics::DrawFrameIfChanged()) << "frame " << frame;
    }
    EXPECT_TRUE(Graphics::DrawFrameIfChanged());
    EXPECT_FALSE(Graphics::DrawFrameIfChanged());
    const Image stopped = Graphics::CaptureScreen();
    Graphics::SetScreenSamples(4);
    EXPECT_EQ(CountDifferences(stopped, Graphics::CaptureScreen(), 0), 0);
}

TEST_F(DrawingTest, SofteningPreparedAheadLeavesTheNextFrameAsItWouldBe)
{
    AddShape(Color::White)->GetTransform()->SetEulerAngles({0, 0, 20});
    for (const bool multisampled : {true, false}) {
        View->Multisampling = multisampled;
        const Image plain = Graphics::CaptureScreen();
        Graphics::DrawFrame();
        Graphics::PrepareSoftening();
        EXPECT_TRUE(Graphics::CaptureScreen().Pixels == plain.Pixels) << multisampled;
        // And the frame after it, which softens again from what that one left.
        Graphics::DrawFrame();
        EXPECT_TRUE(Graphics::CaptureScreen().Pixels == plain.Pixels) << multisampled;
    }
}

TEST_F(DrawingTest, AThingThatMovesEveryFrameIsDrawnOverThePictureOfTheRest)
{
    if (!Graphics::Info().IsSoftware)
        GTEST_SKIP() << "Only a software driver keeps a picture of what stands still";
    AddShape(Color::White, {-0.5f, 0, 0});
    AddShape(Color::Gray, {0.5f, 0.5f, 0});
    const auto mover = AddShape(Color::Blue, {0.5f, -0.5f, -1})->GetTransform();
    // Steps it a little each frame; the last frame draws it alone over the picture of the rest.
    const auto walk = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            mover->SetPosition(mover->Position() + Vector3{0, 0.01f, 0});
            RunFrames(1);
            Graphics::DrawFrame();
        }
        EXPECT_EQ(Graphics::Stats().DrawCalls, 1);
        EXPECT_TRUE(Looks(At(-0.5f, 0), Color::White));
        EXPECT_TRUE(Looks(At(0.5f, -0.4f), Color::Blue));
    };
    walk(4);

    // Once it has stood still for a while, it joins the picture again, which the frame after that starts from.
    RunFrames(12);
    Graphics::DrawFrame();
    for (int frame = 0; frame < 2; ++frame) {
        Graphics::DrawFrame();
        EXPECT_EQ(Graphics::Stats().DrawCalls, 0) << "frame " << frame;
    }
    // When it moves again, the frame after its first step draws it alone over the picture of the rest.
    walk(2);
}

TEST_F(DrawingTest, AFrameIsDrawnAgainOnlyWhenItWouldNotLookTheSame)
{
    const auto shape = AddShape(Color::White, {}, "Diffuse");
    const auto picture = FourColours();
    shape->SharedMaterial()->SetMainTexture(picture);
    const auto walker = AddShape(Color::Blue.WithAlpha(0.5f), {0.5f, 0.5f, -1}, "Unlit/Transparent");
    const auto badge = AddShape(Color::Red, {-0.5f, -0.5f, 0});
    badge->GetObject()->SetLayer(Layers::UI);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto widgets = AddCamera();
    widgets->Depth = 1;
    widgets->ClearFlags = CameraClearFlags::Depth;
    widgets->Multisampling = false;
    widgets->CullingMask = LayerMask::Of(Layers::UI);
    const auto drawnTwice = [] {
        const bool first = Graphics::DrawFrameIfChanged();
        const int drawn = Graphics::DrawnFrames();
        const bool second = Graphics::DrawFrameIfChanged();
        return std::pair(first, second || Graphics::DrawnFrames() != drawn);
    };
    EXPECT_EQ(drawnTwice(), std::pair(true, false));

    Handle<Camera> another;
    const struct {
        const char* Change;
        std::function<void()> Make;
    } cases[] = {
        {"a colour of the material", [&] { shape->SharedMaterial()->SetMainColor(Color::Gray); }},
        {"a pixel of its texture", [&] { picture->SetPixel(0, 1, Color::Yellow); }},
        {"a block on its renderer",
         [&] {
             MaterialPropertyBlock block;
             block.SetColor(PropertyId::MainColor(), Color::Green);
             shape->SetPropertyBlock(block);
         }},
        {"where it stands", [&] { shape->GetTransform()->SetPosition({0.1f, 0, 0}); }},
        {"what is blended over it", [&] { walker->GetTransform()->SetPosition({0.4f, 0.5f, -1}); }},
        {"the light", [] { Lighting::Current().Key = Color::White; }},
        {"the background", [&] { View->BackgroundColor = Color::Green; }},
        {"the camera", [&] { View->GetTransform()->SetPosition({-0.1f, 0, -10}); }},
        {"a widget", [&] { badge->SharedMaterial()->SetMainColor(Color::Blue); }},
        {"the widgets' viewport", [&] { widgets->Viewport = {0, 0, 0.5f, 1}; }},
        {"a camera switched on",
         [&] {
             another = AddCamera();
             another->Depth = 2;
             another->ClearFlags = CameraClearFlags::Depth;
         }},
        {"a camera switched off", [&] { another->SetEnabled(false); }},
        {"a drawing by hand", [] { Graphics::Clear(Color::White); }},
        {"a frame drawn otherwise",
         [&] {
             shape->SetEnabled(false);
             Graphics::DrawFrame();
             shape->SetEnabled(true);
         }},
        {"the screen's size", [] { Screen::SetSize(48, 64); }},
        {"the window uncovered", [] { Graphics::ShowAgain(); }},
    };
    for (const auto& [change, make] : cases) {
        make();
        EXPECT_EQ(drawnTwice(), std::pair(true, false)) << change;
    }
    Screen::SetSize(64, 64);
    shape->SetEnabled(false);
    EXPECT_TRUE(Graphics::DrawFrameIfChanged());
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), Color::Green));
}

namespace {

/// Quads that fill themselves when a camera is about to draw them, as widgets do, and may then paint a texture that
/// others draw with, as widgets paint their shared sheet.
class Preparing : public BatchRenderer {
public:
    int Prepared = 0;
    Handle<Texture2D> ToPaint;
    Color Paint;

protected:
    void Prepare(const Camera&) override
    {
        ++Prepared;
        if (ToPaint && ToPaint->GetPixel(0, 0) != Paint)
            ToPaint->SetPixel(0, 0, Paint);
        Clear();
        BeginBatch({});
        const Color32 white{255, 255, 255, 255};
        const std::array<BatchVertex, 4> quad{{{{-1, -1, 0}, {}, white},
                                               {{-1, -0.5f, 0}, {}, white},
                                               {{-0.5f, -0.5f, 0}, {}, white},
                                               {{-0.5f, -1, 0}, {}, white}}};
        AddQuads(quad);
    }
};

}

TEST_F(DrawingTest, AFrameDrawnAfterItsKeyGathersEachCameraOnceUnlessAnotherChangedWhatItDrawsWith)
{
    const auto world = SceneObject::Create("World quads")->AddComponent<Preparing>();
    const auto sheet = NewThing<Texture2D>(1, 1);
    sheet->Filter = FilterMode::Point;
    sheet->SetPixel(0, 0, Color::Red);
    AddShape(Color::White)->SharedMaterial()->SetMainTexture(sheet);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto widgets = AddCamera();
    widgets->Depth = 1;
    widgets->ClearFlags = CameraClearFlags::Depth;
    widgets->Multisampling = false;
    widgets->CullingMask = LayerMask::Of(Layers::UI);
    const auto painter = SceneObject::Create("Widget quads")->AddComponent<Preparing>();
    painter->GetObject()->SetLayer(Layers::UI);
    painter->GetTransform()->SetPosition({1.5f, 0, 0});
    ASSERT_TRUE(Graphics::DrawFrameIfChanged());

    const auto gatherings = [&](std::function<void()> change) {
        change();
        world->Prepared = painter->Prepared = 0;
        const bool drawn = Graphics::DrawFrameIfChanged();
        return std::tuple(drawn, world->Prepared, painter->Prepared);
    };
    EXPECT_EQ(gatherings([] {}), std::tuple(false, 1, 1));
    EXPECT_EQ(gatherings([&] { sheet->SetPixel(0, 0, Color::Green); }), std::tuple(true, 1, 1));
    EXPECT_TRUE(Looks(At(0, 0), Color::Green));
    // The widgets paint what the world draws with once its list is gathered: the world's is gathered again.
    EXPECT_EQ(gatherings([&] {
                  painter->ToPaint = sheet;
                  painter->Paint = Color::Blue;
                  painter->GetTransform()->SetPosition({1.4f, 0, 0});
              }),
              std::tuple(true, 2, 1));
    EXPECT_TRUE(Looks(At(0, 0), Color::Blue));
    EXPECT_TRUE(Looks(At(-0.8f, -0.8f), Color::White));
    EXPECT_TRUE(Looks(At(0.7f, -0.8f), Color::White));
    // A renderer that both cameras see prepares itself for each, and each is gathered again.
    painter->ToPaint = {};
    widgets->CullingMask = Layers::Everything;
    EXPECT_EQ(gatherings([&] { sheet->SetPixel(0, 0, Color::Yellow); }), std::tuple(true, 4, 2));
    EXPECT_TRUE(Looks(At(0, 0), Color::Yellow));
}

TEST_F(DrawingTest, ATextureThatACameraDrawsAgainTheSameKeepsItsPixelsAndTheScreenThatShowsItItsFrame)
{
    const auto target = NewThing<RenderTexture>(16, 16);
    const auto subject = AddShape(Color::Red);
    subject->GetObject()->SetLayer(Layers::UI);
    const auto painter = AddCamera();
    painter->Depth = -1;
    painter->TargetTexture = target;
    painter->CullingMask = LayerMask::Of(Layers::UI);
    View->CullingMask = LayerMask::Of(Layers::Default);
    AddShape(Color::White)->SharedMaterial()->SetMainTexture(target);
    const auto inTarget = [&] {
        const ActiveTargetScope scope(target);
        return Graphics::ReadPixels({8, 8, 1, 1}).At(0, 0);
    };
    const auto drawnTwice = [] {
        const bool first = Graphics::DrawFrameIfChanged();
        return std::pair(first, Graphics::DrawFrameIfChanged());
    };

    EXPECT_EQ(drawnTwice(), std::pair(true, false));
    EXPECT_TRUE(Looks(At(0, 0), Color::Red));
    subject->SharedMaterial()->SetMainColor(Color::Green);
    EXPECT_EQ(drawnTwice(), std::pair(true, false));
    EXPECT_TRUE(Looks(At(0, 0), Color::Green));
    EXPECT_TRUE(Looks(inTarget(), Color::Green));

    // Whatever else draws into it, the camera draws its own again.
    Graphics::Blit(FourColours(), target);
    EXPECT_FALSE(Looks(inTarget(), Color::Green));
    EXPECT_EQ(drawnTwice(), std::pair(true, false));
    EXPECT_TRUE(Looks(inTarget(), Color::Green));
    painter->SetEnabled(false);
    Graphics::Blit(FourColours(), target);
    painter->Render();
    EXPECT_TRUE(Looks(inTarget(), Color::Green));

    // A camera that does not clear all of its target adds to what the target held.
    painter->SetEnabled(true);
    painter->Viewport = {0, 0, 0.5f, 1};
    EXPECT_EQ(drawnTwice(), std::pair(true, true));
}

/// What a draw's state is prepared with must meet the driver as the draw did, or the driver compiles it again.
TEST_F(DrawingTest, ADrawStatePreparedAheadMeetsTheDriverAsTheDrawItCameFrom)
{
    const auto printed = AddShape(Color::White, {-0.5f, 0, 0}, "Unlit/Transparent");
    printed->SharedMaterial()->SetMainTexture(FourColours());
    const auto wide = NewThing<Texture2D>(6, 3, TextureFormat::RGBA32, true);
    wide->WrapMode = TextureWrapMode::Clamp;
    wide->Filter = FilterMode::Trilinear;
    AddShape(Color::Gray, {0.5f, 0, 1})->SharedMaterial()->SetMainTexture(wide);
    MeshData shape = MeshData::Quad();
    shape.BindPoses.resize(1);
    shape.BoneWeights.assign(shape.Positions.size(), {{0, 0, 0, 0}, {1, 0, 0, 0}});
    const auto skin = SceneObject::Create()->AddComponent<SkinnedMeshRenderer>();
    skin->SharedMesh = NewThing<Mesh>(shape);
    skin->SetSharedMaterial(NewThing<Material>("Diffuse"));
    skin->Bones = {SceneObject::Create()->GetTransform()};
    const auto batches = SceneObject::Create()->AddComponent<BatchRenderer>();
    batches->BeginBatch({.Queue = 3000, .Clip = Rect{0, 0, 1, 1}});
    batches->AddQuads(std::array<BatchVertex, 4>{{{{-1, -1}}, {{-1, 1}}, {{1, 1}}, {{1, -1}}}});

    Graphics::RecordDrawStates(true);
    Graphics::DrawFrame();
    const std::set<std::string> drawn = Graphics::TakeDrawStates();
    EXPECT_GE(drawn.size(), 4u);
    std::vector<std::string> states(drawn.begin(), drawn.end());
    // And those that the game ships for its main screen.
    for (const std::string& state :
         Strings::Split(AsText(Resources::ReadFile("shaders/draw-states.txt")), '\n', Strings::Empty::Remove))
        states.push_back(state);
    for (const std::string& state : states) {
        DrawStates::Prepare(state);
        EXPECT_THAT(Graphics::TakeDrawStates(), testing::ElementsAre(state));
    }
    Graphics::RecordDrawStates(false);
    DrawStates::FinishPreparing();

    // The frame after them is drawn as it would have been.
    const Image before = Graphics::CaptureScreen();
    DrawStates::Prepare(states.front());
    EXPECT_TRUE(Graphics::CaptureScreen().Pixels == before.Pixels);
    EXPECT_THROW(DrawStates::Prepare("Diffuse|0|1 0 1 1 0"), ArgumentError);
    EXPECT_THROW(DrawStates::Prepare("Diffuse|0|1 0 1 1 0|0 0 0|window|quads|RGBA8:0:1:1:Repeat:Bilinear:1"),
                 ArgumentError);
    DrawStates::FinishPreparing();
}

namespace {

/// Quads set by hand, in the plane of a plain camera, as widgets and marks are.
struct Quad {
    Rect Area;
    Color32 Tint;
    float Depth = 0;
    /// The part of the picture that it shows.
    Rect Uv = {0, 0, 1, 1};
};

void SetQuads(BatchRenderer& renderer, std::span<const Quad> quads, const Handle<Texture>& picture = {})
{
    renderer.Clear();
    renderer.BeginBatch({.MainTexture = picture});
    for (const auto& [area, tint, depth, uv] : quads) {
        const std::array<BatchVertex, 4> corners{{{{area.X, area.Y, depth}, {uv.X, uv.Y}, tint},
                                                  {{area.X, area.YMax(), depth}, {uv.X, uv.YMax()}, tint},
                                                  {{area.XMax(), area.YMax(), depth}, {uv.XMax(), uv.YMax()}, tint},
                                                  {{area.XMax(), area.Y, depth}, {uv.XMax(), uv.Y}, tint}}};
        renderer.AddQuads(corners);
    }
}

}

TEST_F(DrawingTest, AFrameAtRestThatDrawsItsWidgetsOnlyWhereTheyChangedLooksAsOneDrawnWhole)
{
    // The showroom, whose dress form turns and sparkles fly, and over it marks drawn by one plain camera and
    // widgets by another, as the boutique has; every frame is drawn a second time whole and the two compared.
    const auto camera = ShowroomUnderWidgets();
    ASSERT_TRUE(camera);
    constexpr int marksLayer = 9;
    const auto marksCamera = AddCamera();
    marksCamera->Depth = 0.5f;
    marksCamera->Multisampling = false;
    marksCamera->ClearFlags = CameraClearFlags::Depth;
    marksCamera->CullingMask = LayerMask::Of(marksLayer);
    const auto marks = SceneObject::Create("Marks")->AddComponent<BatchRenderer>();
    marks->GetObject()->SetLayer(marksLayer);
    const auto widgets = SceneObject::Create("Widgets")->AddComponent<BatchRenderer>();
    widgets->GetObject()->SetLayer(Layers::UI);
    const auto walker = AddShape(Color::Red, {-0.5f, 0.2f, 0}, "Diffuse", MeshData::Sphere())->GetTransform();
    walker->SetLocalScale(Vector3::One * 0.2f);
    const auto picture = FourColours();
    std::vector<Quad> shown{{{-1.7f, 0.6f, 0.5f, 0.3f}, {255, 255, 255, 200}},
                            {{-1.4f, 0.7f, 0.5f, 0.2f}, {40, 90, 220, 150}},
                            {{-0.9f, -0.2f, 0.6f, 0.5f}, {250, 240, 230, 120}},
                            {{0.4f, 0.5f, 0.3f, 0.3f}, {255, 255, 255, 255}},
                            {{0.8f, -0.9f, 0.2f, 0.2f}, {20, 200, 60, 180}, -1}};
    std::vector<Quad> marked{{{-0.3f, 0.3f, 0.1f, 0.1f}, {250, 200, 40, 220}},
                             {{0.2f, 0.1f, 0.1f, 0.1f}, {250, 80, 40, 255}}};
    const auto showWidgets = [&] { SetQuads(*widgets, shown, picture); };
    const auto showMarks = [&] { SetQuads(*marks, marked); };
    showWidgets();
    showMarks();

    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    const int squares = (320 / 32) * ((180 + 31) / 32);
    // Draws a frame as a window at rest does, with the world's time going on or not; the squares its widgets drew.
    const auto frame = [&](bool running) {
        if (running)
            RunFrames(1);
        Graphics::DrawFrameIfChanged();
        return Graphics::SquaresDrawnOver();
    };
    for (int warm = 0; warm < 3; ++warm)
        frame(true);
    EXPECT_TRUE(frame(true).has_value()) << "the world moves under still widgets";

    const struct {
        const char* Change;
        std::function<void()> Make;
        bool Running;
        int Most;
    } cases[] = {
        {"a widget changes alone", [&] { shown[3].Tint = {200, 30, 30, 255}; }, false, 4},
        {"a mark moves", [&] { marked[0].Area.X += 0.05f; }, false, 4},
        {"a widget goes", [&] { shown.erase(shown.begin() + 1); }, false, 9},
        {"one comes", [&] { shown.push_back({{-1.4f, 0.7f, 0.5f, 0.2f}, {40, 90, 220, 150}}); }, false, 9},
        {"two that overlap change places", [&] { std::swap(shown[0], shown.back()); }, false, 9},
        {"a widget moves nearer", [&] { shown[4].Depth = 1; }, false, 4},
        {"the picture under a widget changes", [&] { picture->SetPixel(0, 0, Color::Yellow); }, false, squares},
    };
    for (const auto& [change, make, running, most] : cases) {
        make();
        showWidgets();
        showMarks();
        const std::optional<int> drawn = frame(running);
        ASSERT_TRUE(drawn.has_value()) << change;
        EXPECT_GT(*drawn, 0) << change;
        EXPECT_LE(*drawn, most) << change;
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << change;
    }

    // A figure walks under the widgets: the first step changes what the world's picture rests on, and that frame is
    // drawn whole; the next are drawn in parts.
    for (int step = 0; step < 6; ++step) {
        walker->SetPosition(walker->Position() + Vector3{0.04f, -0.01f, 0});
        const std::optional<int> drawn = frame(true);
        EXPECT_TRUE(drawn.has_value() || step < 2) << "walking, step " << step;
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << "walking, step " << step;
    }

    // The camera moves and comes to rest: those frames and the first at rest are drawn whole, and so is the next, as
    // the frames left sharp by the move noted no keys for it; then the frames are drawn in parts.
    for (int step = 0; step < 4; ++step) {
        camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3{0.1f, 0, 0.05f});
        EXPECT_FALSE(frame(true).has_value()) << "moving, step " << step;
    }
    EXPECT_FALSE(frame(true).has_value()) << "come to rest";
    for (int still = 0; still < 4; ++still) {
        marked[1].Area.Y += 0.02f;
        showMarks();
        EXPECT_EQ(frame(true).has_value(), still > 0) << "at rest, frame " << still;
    }
    // Forced whole, and then in parts again.
    Graphics::DrawInParts(false);
    EXPECT_FALSE(frame(true).has_value());
    Graphics::DrawInParts(true);
    frame(true);
    EXPECT_TRUE(frame(true).has_value());

    const Graphics::Compared counted = Graphics::ComparedFrames();
    EXPECT_EQ(counted.Differing, 0);
    EXPECT_GE(counted.InParts, 17);
    EXPECT_GE(counted.Frames, 28);
}

TEST_F(DrawingTest, AFiguresPictureSoftenedInPartsIsThePictureSoftenedWhole)
{
    // The frames at rest are compared with frames drawn whole, but a figure's picture is the same texture in both: its
    // own softening in parts is checked here, against the same drawing into a new texture, softened whole. She stands
    // still but for her hand, which goes to and fro across the squares of her picture and out of it.
    constexpr int figureLayer = 8;
    const auto paint = [&](const Handle<RenderTexture>& into) {
        const auto painter = AddCamera();
        painter->Depth = -1;
        painter->TargetTexture = into;
        painter->CullingMask = LayerMask::Of(figureLayer);
        painter->BackgroundColor = Color::Gray;
        return painter;
    };
    const auto picture = NewThing<RenderTexture>(128, 160, 24, RenderTextureFormat::ARGB32, 4);
    paint(picture);
    const auto figure = AddShape(Color::Green, {0, 0, 0}, "Diffuse", MeshData::Sphere())->GetObject();
    figure->SetLayer(figureLayer);
    figure->GetTransform()->SetLocalScale(Vector3::One * 0.6f);
    const auto hand = AddShape(Color::Blue, {0.3f, -0.75f, 0}, "Diffuse", MeshData::Sphere())->GetTransform();
    hand->GetObject()->SetLayer(figureLayer);
    hand->SetLocalScale(Vector3::One * 0.12f);
    int inParts = 0;
    for (int wave = 0; wave < 30; ++wave) {
        hand->SetPosition({-0.4f + float(wave % 15) * 0.08f, -0.75f + float(wave / 15) * 0.5f, 0});
        RunFrames(1);
        Graphics::DrawFrame();
        inParts += picture->GetSurface().ChangedSquares().has_value();
        const auto fresh = NewThing<RenderTexture>(128, 160, 24, RenderTextureFormat::ARGB32, 4);
        const auto checker = paint(fresh);
        checker->Render();
        EXPECT_EQ(picture->GetSurface().Read(0, 0, 128, 160).Pixels, fresh->GetSurface().Read(0, 0, 128, 160).Pixels)
            << "frame " << wave;
        DestroyNow(checker->GetObject());
    }
    if (Graphics::Info().IsSoftware)
        EXPECT_GE(inParts, 20) << "softened in parts";
}

TEST_F(DrawingTest, WidgetsOverAHiddenWorldAtRestDrawOnlyWhereTheyChangedAndLookAsDrawnWhole)
{
    // As the dress-up screen: the world hidden under the widgets' backdrop, and among the widgets a figure's
    // picture, drawn with multisampling into a texture of its own each frame as she sways, and a card that moves.
    // Every frame is drawn a second time whole and the two compared.
    Screen::SetSize(320, 180);
    Graphics::SetScreenSamples(4);
    AddShape(Color::Red, {0.3f, 0.2f, 0});
    const auto picture = NewThing<RenderTexture>(128, 160, 24, RenderTextureFormat::ARGB32, 4);
    constexpr int figureLayer = 8;
    const auto painter = AddCamera();
    painter->Depth = -1;
    painter->TargetTexture = picture;
    painter->CullingMask = LayerMask::Of(figureLayer);
    painter->BackgroundColor = Color::Gray;
    const auto figure = AddShape(Color::Green, {0, 0, 0}, "Diffuse", MeshData::Sphere())->GetTransform();
    figure->GetObject()->SetLayer(figureLayer);
    figure->SetLocalScale(Vector3::One * 0.6f);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto widgetsCamera = AddCamera();
    widgetsCamera->Depth = 1;
    widgetsCamera->Multisampling = false;
    widgetsCamera->ClearFlags = CameraClearFlags::Depth;
    widgetsCamera->CullingMask = LayerMask::Of(Layers::UI);
    Graphics::SetScreenCover([] { return std::optional(1.0f); });
    const auto backdrop = SceneObject::Create("Backdrop")->AddComponent<BatchRenderer>();
    const auto cards = SceneObject::Create("Cards")->AddComponent<BatchRenderer>();
    const auto shown = SceneObject::Create("Figure's picture")->AddComponent<BatchRenderer>();
    for (const auto& renderer : {backdrop, cards, shown})
        renderer->GetObject()->SetLayer(Layers::UI);
    const auto art = FourColours();
    SetQuads(*backdrop, std::array<Quad, 2>{{{{-1.8f, -1, 3.6f, 2}, {240, 220, 230, 255}},
                                             {{0.4f, -0.9f, 1.3f, 1.8f}, {250, 250, 250, 230}}}});
    std::vector<Quad> dealt{{{0.5f, 0.3f, 0.5f, 0.5f}, {255, 255, 255, 255}},
                            {{1.1f, 0.3f, 0.5f, 0.5f}, {255, 255, 255, 255}},
                            {{0.5f, -0.3f, 0.5f, 0.5f}, {255, 255, 255, 255}},
                            {{1.1f, -0.3f, 0.5f, 0.5f}, {255, 255, 255, 200}}};
    const auto deal = [&] { SetQuads(*cards, dealt, art); };
    deal();
    SetQuads(*shown, std::array<Quad, 1>{{{{-1.2f, -0.8f, 0.8f, 1.6f}, {255, 255, 255, 255}}}}, picture);

    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] {
        Graphics::CompareWithWholeFrames(false);
        Graphics::SetScreenCover({});
    });
    constexpr int every = (320 / 32) * ((180 + 31) / 32);
    // A frame as a window at rest draws it, the figure swaying or standing still; the squares that the widgets drew.
    float sway = 0;
    const auto frame = [&](bool swaying) {
        if (swaying)
            figure->SetPosition({std::sin(sway += 0.4f) * 0.05f, 0, 0});
        RunFrames(1);
        Graphics::DrawFrameIfChanged();
        return Graphics::SquaresDrawnOver();
    };
    frame(true);
    // The figure's picture reaches 4 x 6 squares of the screen at most; the cards lie apart from it.
    for (int still = 0; still < 4; ++still) {
        const std::optional<int> drawn = frame(true);
        ASSERT_TRUE(drawn.has_value()) << "swaying, frame " << still;
        EXPECT_GT(*drawn, 0);
        EXPECT_LE(*drawn, 24);
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << "swaying, frame " << still;
    }

    // She stands still but for her hand, low in a corner of her picture, which her drawing changes alone: once the
    // rest of her has settled into what stands still, only the squares of the screen that show that corner are drawn
    // again. Beside her picture, a closer look at that corner, five pixels of the screen to a pixel of the picture,
    // across the edge of two of its squares; the two quads reach 18 and 36 squares of the screen. The hand goes to
    // and fro across the picture's squares and the screen's, and out of the picture.
    const Quad whole{{-1.2f, -0.8f, 0.8f, 1.6f}, {255, 255, 255, 255}};
    const Quad closer{{-0.3f, -0.95f, 1.78f, 1.78f}, {255, 255, 255, 255}, 0, {0.625f, 0, 0.25f, 0.2f}};
    SetQuads(*shown, std::array<Quad, 2>{{whole, closer}}, picture);
    const auto hand = AddShape(Color::Blue, {0.3f, -0.75f, 0}, "Diffuse", MeshData::Sphere())->GetTransform();
    hand->GetObject()->SetLayer(figureLayer);
    hand->SetLocalScale(Vector3::One * 0.12f);
    int fewest = every;
    for (int wave = 0; wave < 42; ++wave) {
        hand->SetPosition({0.3f + float(wave % 14) * 0.05f, -0.75f + float(wave / 14) * 0.2f, 0});
        const std::optional<int> drawn = frame(false);
        ASSERT_TRUE(drawn.has_value()) << "her hand, frame " << wave;
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << "her hand, frame " << wave;
        if (wave < 14)
            continue;
        EXPECT_GT(*drawn, 0) << "her hand, frame " << wave;
        EXPECT_LT(*drawn, 18 + 36) << "her hand, frame " << wave;
        fewest = std::min(fewest, *drawn);
    }
    EXPECT_LE(fewest, 12);
    hand->GetObject()->SetActive(false);
    SetQuads(*shown, std::array<Quad, 1>{whole}, picture);
    frame(true);

    const struct {
        const char* Change;
        std::function<void()> Make;
        bool Swaying;
        int Fewest;
        int Most;
    } cases[] = {
        {"a card lights up under the pointer", [&] { dealt[1].Tint = {255, 230, 120, 255}; }, false, 1, 9},
        {"a card moves, the figure swaying", [&] { dealt[3].Area.Y -= 0.05f; }, true, 1, 34},
        {"a card goes", [&] { dealt.erase(dealt.begin()); }, false, 1, 9},
        {"the cards of another tab",
         [&] {
             for (Quad& card : dealt)
                 card.Tint.G = 120;
         },
         true, 8, every},
        {"the art under the cards changes", [&] { art->SetPixel(0, 0, Color::Yellow); }, false, 8, 30},
        // Her camera draws her again over it, the same as before.
        {"something else draws into the figure's picture", [&] { Graphics::Blit(FourColours(), picture); }, false, 0,
         24},
    };
    for (const auto& [change, make, swaying, fewest, most] : cases) {
        make();
        deal();
        const std::optional<int> drawn = frame(swaying);
        ASSERT_TRUE(drawn.has_value()) << change;
        EXPECT_GE(*drawn, fewest) << change;
        EXPECT_LE(*drawn, most) << change;
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << change;
    }

    // The figure stands still: nothing changes, and no frame is drawn; then she sways again, in parts.
    EXPECT_FALSE(Graphics::DrawFrameIfChanged());
    EXPECT_TRUE(frame(true).has_value());

    // The world shows again, a camera joins the widgets', the screen takes another size: each such frame is drawn
    // whole, and the next in parts again.
    const auto mark = AddCamera();
    mark->Depth = 2;
    mark->Multisampling = false;
    mark->ClearFlags = CameraClearFlags::Depth;
    mark->CullingMask = LayerMask::Of(9);
    mark->SetEnabled(false);
    // Over them all, with multisampling, the pictures that the player lays out, none at first.
    constexpr int laidLayer = 10;
    const auto laidOut = AddCamera();
    laidOut->Depth = 3;
    laidOut->ClearFlags = CameraClearFlags::Depth;
    laidOut->CullingMask = LayerMask::Of(laidLayer);
    const auto laid = AddShape(Color::Blue, {-0.6f, 0, 0});
    laid->GetObject()->SetLayer(laidLayer);
    laid->GetTransform()->SetLocalScale(Vector3::One * 0.3f);
    laid->GetObject()->SetActive(false);
    frame(true);
    EXPECT_TRUE(frame(true).has_value()) << "a camera over them that shows nothing";
    const struct {
        const char* Change;
        std::function<void()> Make;
    } wholes[] = {
        {"a picture is laid out over them", [&] { laid->GetObject()->SetActive(true); }},
        {"it is taken away", [&] { laid->GetObject()->SetActive(false); }},
        {"their camera is switched off", [&] { laidOut->SetEnabled(false); }},
        {"the world shows", [] { Graphics::SetScreenCover({}); }},
        {"the world is hidden again", [] { Graphics::SetScreenCover([] { return std::optional(1.0f); }); }},
        {"a camera joins", [&] { mark->SetEnabled(true); }},
        {"it goes", [&] { mark->SetEnabled(false); }},
        {"another size", [] { Screen::SetSize(288, 180); }},
    };
    for (const auto& [change, make] : wholes) {
        make();
        const std::optional<int> drawn = frame(true);
        EXPECT_TRUE(!drawn || *drawn == every || change == std::string("another size")) << change;
        EXPECT_FALSE(drawn && change == std::string("another size")) << change;
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << change;
        for (int again = 0; again < 2; ++again)
            frame(true);
        EXPECT_EQ(frame(true).has_value(), !laid->GetObject()->IsActiveSelf()) << "after " << change;
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << "after " << change;
    }

    const Graphics::Compared counted = Graphics::ComparedFrames();
    EXPECT_EQ(counted.Differing, 0);
    EXPECT_GE(counted.InParts, 20);

    // Her camera comes closer, as when a hairstyle is looked at, and a floor under her stands still in her picture:
    // her frames are left sharp while it moves. The frames start to be compared in the midst of the move, and her
    // picture drawn whole aside to compare is left sharp in the same frames as hers.
    const auto floor = AddShape(Color::White, {0, -0.6f, 1});
    floor->GetObject()->SetLayer(figureLayer);
    for (int still = 0; still < 4; ++still)
        frame(true);
    Graphics::CompareWithWholeFrames(false);
    const auto comeCloser = [&] {
        painter->OrthographicSize *= 0.95f;
        return frame(true);
    };
    for (int step = 0; step < 3; ++step)
        comeCloser();
    Graphics::CompareWithWholeFrames(true);
    for (int step = 0; step < 4; ++step) {
        comeCloser();
        EXPECT_EQ(Graphics::ComparedFrames().Differing, 0) << "her camera coming closer, step " << step;
    }
    EXPECT_TRUE(picture->GetSurface().LeftSharp());
}

TEST_F(DrawingTest, AWidgetThatChangesAloneAtRestIsDrawnAgainWithoutTheQuadsOfItsBatchThatLieElsewhere)
{
    // The showroom with its time held, so that it comes to stand still, and over it one batch of widgets: a button at
    // the top, and then a row of many more along the bottom, far from it. Every frame is drawn a second time whole
    // and the two compared.
    ASSERT_TRUE(ShowroomUnderWidgets());
    const auto widgets = SceneObject::Create("Widgets")->AddComponent<BatchRenderer>();
    widgets->GetObject()->SetLayer(Layers::UI);
    std::vector<Quad> shown{{{-0.4f, 0.6f, 0.3f, 0.2f}, {250, 240, 230, 200}}};
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    // A frame at rest in which the button alone changed: whether it was drawn in parts, and its triangles.
    const auto changed = [&](std::uint8_t red) {
        shown.front().Tint.R = red;
        SetQuads(*widgets, shown);
        Graphics::DrawFrameIfChanged();
        return std::pair(Graphics::SquaresDrawnOver().has_value(), Graphics::Stats().Triangles);
    };
    // Frames enough for everything in the world to have joined the picture of what stands still.
    for (int frame = 0; frame < 16; ++frame)
        changed(std::uint8_t(frame * 10));
    const auto [inParts, alone] = changed(100);
    EXPECT_TRUE(inParts);
    for (int quad = 0; quad < 40; ++quad)
        shown.push_back({{-1.7f + float(quad) * 0.085f, -0.95f, 0.06f, 0.1f}, {40, 90, 220, 150}});
    for (int frame = 0; frame < 4; ++frame)
        changed(std::uint8_t(frame * 10));
    const auto [rowInParts, withRow] = changed(100);
    EXPECT_TRUE(rowInParts);
    EXPECT_GT(alone, 0);
    EXPECT_EQ(withRow, alone) << "the row along the bottom is drawn again nowhere";
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
}

// A process has one graphics context: what was made in it offscreen draws on in a window that opens later, and what was
// made there draws on offscreen once the window has given the context back.
TEST_F(DrawingTest, TheContextMovesIntoAWindowAndBackOutKeepingWhatWasMadeInIt)
{
    AddShape(Color::Red, {-0.5f, 0, 0});
    ASSERT_TRUE(Looks(At(-0.5f, 0), Color::Red));
    ASSERT_FALSE(Gl::Window());

    Graphics::PrepareWindow();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    const ScopeExit closed([window] {
        if (Gl::Window() == window)
            Graphics::OpenOffscreen();
        SDL_DestroyWindow(window);
    });
    Graphics::Open(window);
    EXPECT_EQ(Gl::Window(), window);
    EXPECT_TRUE(Gl::WindowHasDepth());
    AddShape(Color::Green, {0.5f, 0, 0});
    Graphics::DrawFrame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), Color::Red));
    EXPECT_TRUE(Looks(At(0.5f, 0), Color::Green));

    Graphics::OpenOffscreen();
    EXPECT_FALSE(Gl::Window());
    Graphics::DrawFrame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), Color::Red));
    EXPECT_TRUE(Looks(At(0.5f, 0), Color::Green));
}

// Once closed, the context opens no more: asking for it again throws before any window of its own is made for it.
TEST_F(DrawingTest, AClosedContextRefusesToOpenAgainAndLeavesNoWindowBehind)
{
    // The windows that SDL knows of, up to one made now: their numbers are given in turn.
    const auto windows = [] {
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        const Uint32 last = probe ? SDL_GetWindowID(probe) : 0;
        SDL_DestroyWindow(probe);
        int live = 0;
        for (Uint32 id = 1; id < last; ++id)
            live += SDL_GetWindowFromID(id) != nullptr;
        return live;
    };
    // Closing ends the process's one context, so only a child of its own may.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Graphics::OpenOffscreen();
            Graphics::Close();
            const int before = windows();
            int refused = 0;
            for (void (*open)() : {&Gl::Require, &Graphics::OpenOffscreen}) {
                try {
                    open();
                } catch (const std::logic_error&) {
                    ++refused;
                }
            }
            const int after = windows();
            std::fprintf(stderr, "refused %d, windows %d then %d\n", refused, before, after);
            std::exit(refused == 2 && after == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "refused 2, windows");
}

namespace {

/// A hidden window of the screen's size on SDL's offscreen driver, whose frames the frame loop draws and shows as the
/// game's in a window on the desktop, played without a script. That window's buffer keeps what was last put
/// in it: its swap changes nothing. A process has one graphics context, which may already be drawing offscreen for
/// the tests before: it moves into the window, opened by the first test of the suite, and back out of it after the
/// last, so that the tests after draw offscreen again.
class DrawingInAWindowTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Played, not scripted: a script reads the screen at any frame.
        LaunchSettings played = Application::Settings();
        played.Scripted = false;
        Application::Launch(played);
        if (_window)
            return;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << SDL_GetError();
        Graphics::PrepareWindow();
        _window = SDL_CreateWindow("", 0, 0, 320, 180, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(_window) << SDL_GetError();
        Graphics::Open(_window);
    }

    static void TearDownTestSuite()
    {
        if (!_window)
            return;
        Graphics::OpenOffscreen();
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }

    /// What the window's own buffer holds, opaque.
    static Image WindowPicture()
    {
        Image image(Screen::Width(), Screen::Height());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
        for (Color32& pixel : image.Pixels)
            pixel.A = 255;
        return image;
    }

    /// The screen drawn afresh, with its edges softened (4) or not (1); it stays so.
    static Image DrawnAfresh(int samples)
    {
        Graphics::SetScreenSamples(samples);
        Graphics::DrawFrame();
        return Graphics::CaptureScreen();
    }

private:
    static inline SDL_Window* _window = nullptr;
};

}

TEST_F(DrawingInAWindowTest, AFrameOfADragIsDrawnStraightIntoTheWindowAsTheSharpFrameAndReadsAsShown)
{
    ASSERT_TRUE(Gl::WindowHasDepth());
    const auto camera = ShowroomUnderWidgets();
    ASSERT_TRUE(camera);
    // A second camera that softens what it draws over the world's picture, before the widgets, as the boutique has
    // one for what shows through its walls.
    constexpr int ghostLayer = 8;
    const auto ghosts = AddCamera();
    ghosts->Depth = 0.5f;
    ghosts->ClearFlags = CameraClearFlags::Depth;
    ghosts->CullingMask = LayerMask::Of(ghostLayer);
    const auto ghost = AddShape(Color{1, 1, 1, 0.5f}, {-1.2f, 0.5f, 5}, "Unlit/Transparent");
    ghost->GetObject()->SetLayer(ghostLayer);
    ghost->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    const auto step = [&] {
        camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3{0.3f, 0, 0.2f});
    };
    // The window's buffer as the end of each frame finds it, before it is shown; on one frame the screen is read
    // there too, as a capture reads it.
    std::vector<Image> inWindow;
    bool readAtEnd = false;
    Image read;
    const FrameHook atEnd(FramePhase::End, [&] {
        inWindow.push_back(WindowPicture());
        if (std::exchange(readAtEnd, false))
            read = Graphics::CaptureScreen();
    });
    // The first frame of the move is softened and copied into the window as it is shown; from the second on, the
    // frame is in the window before it is shown, and a read at the end of the frame takes it from there.
    for (int frame = 0; frame < 4; ++frame) {
        step();
        readAtEnd = frame == 2;
        RunFrames(1);
    }
    ASSERT_EQ(inWindow.size(), 4u);
    EXPECT_EQ(CountDifferences(read, inWindow[2], 0), 0);
    EXPECT_GT(CountDifferences(inWindow[3], inWindow[2]), 0);

    // Once such a frame is shown, a read draws the screen again, over which the camera now stands still: the softened
    // frame of a new screen, not the frame that the plain picture held last.
    const Image afterShown = Graphics::CaptureScreen();
    EXPECT_GT(CountDifferences(afterShown, read), 0);
    const Image last = inWindow[3];
    // After the drags of other tests in the same process, the software driver has drawn one channel of one pixel of
    // this frame a level apart in the window and in a picture: the same frame, and a level is all that it may differ.
    EXPECT_EQ(CountDifferences(last, DrawnAfresh(1), 1), 0);
    EXPECT_EQ(CountDifferences(afterShown, DrawnAfresh(4), 0), 0);

    // Dragged again and stopped: the frame left sharp in the window is drawn once more, softened whole, and shown.
    for (int frame = 0; frame < 4; ++frame) {
        step();
        RunFrames(1);
    }
    const Image sharp = inWindow.back();
    RunFrames(1);
    const Image shown = WindowPicture();
    EXPECT_GT(CountDifferences(shown, sharp), 0);
    EXPECT_LE(CountDifferences(shown, sharp), int(shown.Pixels.size()) / 20);
    EXPECT_EQ(CountDifferences(shown, DrawnAfresh(4), 0), 0);
}

TEST_F(DrawingInAWindowTest, WidgetsThatStayAsTheyWereAreLaidOverADraggedFrameWithinARoundingOfThemDrawnStraight)
{
    ASSERT_TRUE(Gl::WindowHasDepth());
    // The widgets' camera as the game's: it clears only the depths, and its draws blend by their alpha.
    const auto camera = ShowroomUnderWidgets();
    ASSERT_TRUE(camera);
    const auto widgets = std::ranges::find(Camera::Enabled(), 1.f, &Camera::Depth);
    ASSERT_NE(widgets, Camera::Enabled().end());
    constexpr int widgetLayer = 9;
    (*widgets)->ClearFlags = CameraClearFlags::Depth;
    (*widgets)->CullingMask = LayerMask::Of(widgetLayer);
    const auto widget = [](Color color, Vector3 position, Vector3 scale) {
        const auto shape = AddShape(color, position, "Unlit/Transparent Colored");
        shape->GetObject()->SetLayer(widgetLayer);
        shape->GetTransform()->SetLocalScale(scale);
        return shape;
    };
    widget({1, 1, 1, 0.6f}, {-1.1f, 0.6f, 5}, {0.8f, 0.5f, 1});
    widget({0.2f, 0.3f, 0.9f, 0.8f}, {-1.0f, 0.6f, 5}, {0.3f, 0.2f, 1});
    const Color red{1, 0.2f, 0.2f, 0.7f};
    const Vector3 corner{0.9f, 0.7f, 5};
    const auto counter = widget(red, corner, {0.2f, 0.2f, 1});
    const Vector3 start = camera->GetTransform()->Position();
    // The window's buffer as the end of each frame finds it, before it is shown, and what the frame drew.
    std::vector<Image> inWindow;
    std::vector<DrawStats> drawn;
    const FrameHook atEnd(FramePhase::End, [&] {
        inWindow.push_back(WindowPicture());
        drawn.push_back(Graphics::Stats());
    });

    // Dragged for a few frames, then a last one in which the counter changes, or not: from the third frame that goes
    // into the window on, the widgets that stayed are laid from their picture, and the counter is drawn straight in
    // the frame in which it changes. Each last frame is compared with the same one drawn afresh.
    const struct {
        std::string_view What;
        Color Tint;
        Vector3 Move;
    } lasts[] = {{"nothing changes", red, {}},
                 {"the counter's colour changes", {0.2f, 1, 0.2f, 0.5f}, {}},
                 {"the counter moves", red, {0.3f, -0.2f, 0}}};
    for (const auto& [what, tint, move] : lasts) {
        Graphics::SetScreenSamples(4);
        camera->GetTransform()->SetPosition(start);
        counter->SharedMaterial()->SetMainColor(red);
        counter->GetTransform()->SetPosition(corner);
        RunFrames(1);
        for (int frame = 0; frame < 6; ++frame) {
            camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3{0.05f, 0, 0.03f});
            if (frame == 5) {
                counter->SharedMaterial()->SetMainColor(tint);
                counter->GetTransform()->SetPosition(corner + move);
            }
            RunFrames(1);
        }
        ASSERT_GE(drawn.size(), 2u);
        const Image moving = inWindow.back();
        EXPECT_GT(drawn[drawn.size() - 2].SquaresLaid, 0) << what;
        EXPECT_GT(drawn.back().SquaresLaid, 0) << what;
        EXPECT_EQ(drawn.back().SquaresDrawnStraight > 0, what != lasts[0].What) << what;
        const Image straight = DrawnAfresh(1);
        EXPECT_EQ(Graphics::Stats().SquaresLaid, 0) << what;
        EXPECT_GT(CountDifferences(moving, straight, 0), 0) << what;
        EXPECT_EQ(CountDifferences(moving, straight, 1), 0) << what;
    }
}

TEST_F(DrawingInAWindowTest, APauseOfAHeldDragStaysSharpInTheWindowAndTheRestAfterItIsSoftenedWhole)
{
    ASSERT_TRUE(Gl::WindowHasDepth());
    const auto camera = ShowroomUnderWidgets();
    ASSERT_TRUE(camera);
    // The window's buffer at the end of each frame, before the frame is shown; then what the window shows.
    std::vector<Image> atEnd;
    const FrameHook end(FramePhase::End, [&] { atEnd.push_back(WindowPicture()); });
    const auto frame = [&](bool held, bool moves) {
        if (moves)
            camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3{0.3f, 0, 0.2f});
        if (held)
            Graphics::HoldMotion();
        RunFrames(1);
        return WindowPicture();
    };
    const auto drag = [&] {
        for (int moved = 0; moved < 4; ++moved)
            frame(true, true);
    };
    // The hand pauses with the button down: the frame is drawn as the frames that move, sharp, into the window before
    // it is shown.
    drag();
    const Image paused = frame(true, false);
    EXPECT_EQ(CountDifferences(atEnd.back(), paused, 0), 0) << "in the window before it is shown";
    EXPECT_EQ(CountDifferences(paused, DrawnAfresh(1), 0), 0) << "sharp";
    Graphics::SetScreenSamples(4);

    // Paused, moved on, and let go where it stands: the frame that moves on after the pause is in the window too, and
    // the frame at rest is softened whole, as one drawn afresh.
    drag();
    frame(true, false);
    const Image movedOn = frame(true, true);
    EXPECT_EQ(CountDifferences(atEnd.back(), movedOn, 0), 0) << "in the window before it is shown";
    const Image rest = frame(false, false);
    EXPECT_GT(CountDifferences(rest, movedOn), 0);
    EXPECT_EQ(CountDifferences(rest, DrawnAfresh(4), 0), 0);

    // Held without a move for longer than the eye calls a pause, the picture comes to rest though the button is down.
    // The frame straight after the move is held whatever the time; the one after the pause is not.
    drag();
    const Image dragged = frame(true, false);
    EXPECT_EQ(CountDifferences(atEnd.back(), dragged, 0), 0) << "in the window before it is shown";
    std::this_thread::sleep_for(Surface::HeldStill + std::chrono::milliseconds(20));
    const Image stood = frame(true, false);
    EXPECT_GT(CountDifferences(stood, dragged), 0);
    EXPECT_EQ(CountDifferences(stood, DrawnAfresh(4), 0), 0);
}

TEST_F(DrawingInAWindowTest, AtRestBeforeAnyDragAndAfterOneAFrameBringsBackAndSoftensOnlyAroundTheWalker)
{
    if (!Graphics::Info().IsSoftware)
        GTEST_SKIP() << "Only a software driver keeps a picture of what stands still";
    // Seen from above, softened, under a widget: balls that stand still with their shadows, and a walker with its
    // shadow that steps round four places, so that what a frame at rest draws again, brings back and softens depends
    // on where the walker is alone.
    Screen::SetSize(320, 180);
    Graphics::SetScreenSamples(4);
    View->BackgroundColor = Color::White;
    const Vector3 home{5, 10, 0};
    View->GetTransform()->SetLocalPose(home, Quaternion::Euler(90, 0, 0), Vector3::One);
    const auto ball = [](Vector3 at, Color color) {
        const auto shape = AddShape(color, at, "Diffuse", MeshData::Sphere());
        shape->GetTransform()->SetLocalScale(Vector3::One * 0.3f);
        shape->GetObject()->AddComponent<BlobShadow>();
        return shape->GetTransform();
    };
    for (const Vector3 at : {Vector3{4.4f, 0.2f, 0.5f}, {5.6f, 0.2f, -0.5f}, {6.2f, 0.2f, 0.3f}})
        ball(at, Color::Gray);
    const auto walker = ball({4.2f, 0.2f, -0.6f}, Color::Red);
    const auto widgets = AddCamera();
    widgets->Depth = 1;
    widgets->Multisampling = false;
    widgets->ClearFlags = CameraClearFlags::Nothing;
    widgets->CullingMask = LayerMask::Of(Layers::UI);
    View->CullingMask = LayerMask::Of(Layers::Default);
    const auto button = AddShape(Color::Green, {1.2f, -0.7f, 5});
    button->GetObject()->SetLayer(Layers::UI);
    button->GetTransform()->SetLocalScale({0.6f, 0.3f, 1});
    const Vector3 places[] = {{4.2f, 0.2f, -0.6f}, {4.3f, 0.2f, -0.6f}, {4.4f, 0.2f, -0.55f}, {4.3f, 0.2f, -0.5f}};
    const int all = int(std::size(places));
    // Each frame is drawn whole beside it, and the two compared.
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    int step = 0;
    using Work = std::tuple<int, int, int, int, int, std::optional<int>>;
    const auto frame = [&](Vector3 cameraAt, bool held) {
        walker->SetPosition(places[step++ % all]);
        View->GetTransform()->SetPosition(cameraAt);
        if (held)
            Graphics::HoldMotion();
        const int drawn = Graphics::DrawnFrames();
        RunFrames(1);
        EXPECT_EQ(Graphics::DrawnFrames(), drawn + 1);
        const DrawStats& stats = Graphics::Stats();
        return Work{stats.DrawCalls,       stats.Triangles,     stats.SquaresRestored,
                    stats.SquaresSoftened, stats.SoftenedWhole, Graphics::SquaresDrawnOver()};
    };
    const auto atRest = [&](int frames) {
        std::vector<Work> work;
        for (int rested = 0; rested < frames; ++rested)
            work.push_back(frame(home, false));
        return work;
    };
    // Settled, then a turn of the walker at rest. The first frames, whose picture changed twice running as everything
    // came into view, were left sharp, and the picture of what stands still was kept from one of them: it is brought
    // back all the same only around the walker.
    atRest(8);
    const std::vector<Work> before = atRest(4);
    ASSERT_EQ(step % all, 0);
    for (const auto& [draws, triangles, restored, softened, whole, over] : before) {
        EXPECT_EQ(draws, 2) << "the walker and its shadow, and not the widget, which lies away from them";
        EXPECT_GT(restored, 0) << "only around the walker";
        EXPECT_LT(restored, 10 * 6 / 2) << "of the screen's 10 x 6 squares";
        EXPECT_GT(softened, 0);
        EXPECT_LT(softened, 40 * 23 / 4);
        EXPECT_EQ(whole, 0);
        EXPECT_TRUE(over.has_value());
    }

    // Dragged away, held, and brought back to where it stood, then let go: the first frames at rest draw and soften the
    // whole picture again; once settled, a turn of the walker costs what it did before the drag.
    for (int moved = 1; moved <= 6; ++moved)
        frame(home + Vector3{0.3f, 0, 0.2f} * float(moved), true);
    for (int moved = 5; moved >= 0; --moved)
        frame(home + Vector3{0.3f, 0, 0.2f} * float(moved), true);
    const std::vector<Work> settling = atRest(8);
    EXPECT_EQ(std::get<4>(settling.front()), 1) << "softened whole";
    ASSERT_EQ(step % all, 0);
    EXPECT_EQ(atRest(4), before);
    EXPECT_GE(Graphics::ComparedFrames().Frames, 8 + 4 + 8 + 4) << "every frame at rest";
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
}

TEST_F(DrawingInAWindowTest, AtRestWidgetsDrawnOnlyWhereTheyChangedReachTheWindowAsTheWholeFrame)
{
    const auto camera = ShowroomUnderWidgets();
    ASSERT_TRUE(camera);
    const auto badge = AddShape(Color::Red, {-1.2f, 0.6f, 5});
    badge->GetObject()->SetLayer(Layers::UI);
    badge->GetTransform()->SetLocalScale({0.2f, 0.2f, 1});
    Graphics::CompareWithWholeFrames(true);
    const ScopeExit stop([] { Graphics::CompareWithWholeFrames(false); });
    // The window takes only the rows that changed from the plain picture, and shows it whole.
    const auto shown = [&](const std::string& what) {
        RunFrames(1);
        EXPECT_EQ(CountDifferences(WindowPicture(), Graphics::CaptureScreen(), 0), 0) << what;
    };
    for (int frame = 0; frame < 3; ++frame)
        shown(fmt::format("at rest, frame {}", frame));
    const Color colors[] = {Color::Blue, Color::Green, Color::Red};
    for (const Color color : colors) {
        badge->SharedMaterial()->SetMainColor(color);
        shown("a widget changed to " + color.ToString());
        EXPECT_TRUE(Graphics::SquaresDrawnOver().has_value());
    }
    for (int frame = 0; frame < 4; ++frame) {
        camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3{0.3f, 0, 0.2f});
        RunFrames(1);
    }
    for (const Color color : colors) {
        badge->SharedMaterial()->SetMainColor(color);
        shown("after the drag, a widget changed to " + color.ToString());
    }
    EXPECT_TRUE(Graphics::SquaresDrawnOver().has_value());
    EXPECT_EQ(Graphics::ComparedFrames().Differing, 0);
    EXPECT_GE(Graphics::ComparedFrames().InParts, 5);
}

/// The plain program that the game's frame is measured against draws what the main camera sees of the world, on its
/// layers, each mesh whole in one call, and leaves out the rest.
TEST_F(DrawingTest, ThePlainDrawingBesideAFrameDrawsTheMeshesInViewWholeInACallEach)
{
    View->GetObject()->Tag = "MainCamera";
    View->CullingMask = LayerMask::Of(Layers::Default);
    MeshData halves = MeshData::Quad();
    const std::vector<int> both = halves.SubMeshes[0];
    halves.SubMeshes = {{both.begin(), both.begin() + 3}, {both.begin() + 3, both.end()}};
    AddShape(Color::Red, {}, "Unlit/Texture", halves);
    AddShape(Color::Green, {0.5f, 0, 1});
    AddShape(Color::Blue, {5, 0, 0});
    AddShape(Color::White, {0, 0, 2})->GetObject()->SetLayer(Layers::UI);

    const Json report = Json::Parse(Play("sidebyside 2"));
    EXPECT_EQ(report["sidebyside"].AsDouble(), 2);
    EXPECT_EQ(report["plain_triangles"].AsDouble(), 4);
    EXPECT_EQ(report["plain_draw_calls"].AsDouble(), 2);
    EXPECT_EQ(report["moved"].AsDouble(), 0) << "nothing here turns the camera on a drag, and the report says so";
    EXPECT_GT(report["plain_ms"].AsDouble(), 0);
    EXPECT_GT(report["ratio"].AsDouble(), 0);
}

TEST_F(DrawingTest, AFigureDrawnIntoHerPictureEachFrameIsClearedOnlyWhereHerDrawsReachedAndLooksAsClearedWhole)
{
    // As the dress-up screen's figure: drawn with multisampling into a picture of her own each frame, over its clear.
    // A second camera alike draws her into a second picture, cleared and softened whole each frame; every frame the
    // two pictures are compared byte for byte. She sways, her hand goes to and fro across the picture's squares and
    // out of it, and from a fresh picture's first frame into a square that only its softening reached, her look
    // changes, her camera moves, something else draws into her picture, its clear takes another colour, and the
    // pictures take another size.
    Screen::SetSize(320, 180);
    constexpr int figureLayer = 8;
    const auto body = AddShape(Color::Green, {0, 0, 0}, "Diffuse", MeshData::Sphere());
    body->GetTransform()->SetLocalScale(Vector3::One * 0.6f);
    const auto hand = AddShape(Color::Blue, {0.3f, -0.75f, 0}, "Diffuse", MeshData::Sphere());
    hand->GetTransform()->SetLocalScale(Vector3::One * 0.12f);
    for (const auto& part : {body, hand})
        part->GetObject()->SetLayer(figureLayer);
    View->CullingMask = LayerMask::Of(Layers::Default);
    struct Painted {
        Handle<Camera> Painter;
        Handle<RenderTexture> Picture;
    };
    const auto paint = [&](int width, int height, float depth) {
        const auto camera = AddCamera();
        camera->Depth = depth;
        camera->TargetTexture = NewThing<RenderTexture>(width, height, 24, RenderTextureFormat::ARGB32, 4);
        camera->CullingMask = LayerMask::Of(figureLayer);
        camera->BackgroundColor = Color::Gray;
        return Painted{camera, camera->TargetTexture};
    };
    Painted inSquares = paint(128, 160, -2);
    Painted whole = paint(128, 160, -1);
    const auto allWhole = [&] {
        whole.Picture->GetSurface().ClearAlwaysWhole();
        whole.Picture->GetSurface().SoftenAlwaysWhole();
    };
    allWhole();
    const auto squaresOf = [](const Painted& painted) {
        return ((painted.Picture->Width() + 31) / 32) * ((painted.Picture->Height() + 31) / 32);
    };

    int frames = 0;
    int inPart = 0;
    // A frame: the squares that the picture in squares cleared, and whether the two pictures are the same.
    const auto frame = [&](std::string_view what) {
        RunFrames(1);
        Graphics::DrawFrame();
        const int cleared = Graphics::Stats().SquaresCleared - squaresOf(whole);
        const Rect area{0, 0, float(whole.Picture->Width()), float(whole.Picture->Height())};
        const Image drawn = inSquares.Picture->GetSurface().Read(0, 0, int(area.Width), int(area.Height));
        const Image reference = whole.Picture->GetSurface().Read(0, 0, int(area.Width), int(area.Height));
        EXPECT_TRUE(drawn.Pixels == reference.Pixels) << what << ", frame " << frames;
        ++frames;
        inPart += cleared < squaresOf(inSquares);
        return cleared;
    };
    float sway = 0;
    Vector3 stands;
    const auto swaying = [&] {
        body->GetTransform()->SetPosition(stands + Vector3{std::sin(sway += 0.4f) * 0.05f, 0, 0});
    };

    // The first frame clears the whole picture; then only where her draws reached, a few squares, but for the frames
    // in which what she rests on moved (those are drawn straight into the plain picture, and the next frame clears
    // whole again).
    EXPECT_EQ(frame("the first"), squaresOf(inSquares));
    int cleared = 0;
    for (int still = 0; still < 4; ++still) {
        swaying();
        cleared = frame("swaying");
    }
    EXPECT_GT(cleared, 0);
    EXPECT_LT(cleared, squaresOf(inSquares));
    // The hand across the squares of her picture, and out of it, in steps of a few pixels.
    for (int wave = 0; wave < 36; ++wave) {
        hand->GetTransform()->SetPosition({-0.9f + float(wave % 18) * 0.12f, -0.75f + float(wave / 18) * 1.4f, 0});
        frame("her hand");
    }
    // The first frame of a picture softens it whole, which marks the depths of every square that it softens, some
    // beyond the squares that her draws reached: her hand's step into one of them on the next frame must not be turned
    // away there. Each pair of pictures has her hand a pixel further towards the square beside it.
    for (int step = 0; step < 8; ++step) {
        for (const Painted& painted : {inSquares, whole})
            painted.Painter->GetObject()->SetActive(false);
        inSquares = paint(128, 160, -2);
        whole = paint(128, 160, -1);
        allWhole();
        hand->GetTransform()->SetPosition({-0.56f + float(step) * 0.0125f, -0.75f, 0});
        EXPECT_EQ(frame("her hand beside a square"), squaresOf(inSquares));
        hand->GetTransform()->SetPosition({-0.36f + float(step) * 0.0125f, -0.75f, 0});
        EXPECT_LT(frame("her hand into it"), squaresOf(inSquares));
    }
    hand->GetTransform()->SetPosition({0.3f, -0.75f, 0});

    const struct {
        const char* Change;
        std::function<void()> Make;
        bool Whole;
    } cases[] = {
        {"a new look", [&] { body->SharedMaterial()->SetMainColor(Color::Yellow); }, false},
        {"another shader", [&] { hand->SetSharedMaterial(NewThing<Material>("Unlit/Texture")); }, false},
        {"she goes out of the picture", [&] { stands = {3, 0, 0}; }, false},
        {"she comes back", [&] { stands = {}; }, false},
        {"her cameras move",
         [&] {
             for (const Painted& painted : {inSquares, whole})
                 painted.Painter->GetTransform()->SetPosition({0.2f, 0.1f, -10});
         },
         false},
        {"something else draws into her picture", [&] { Graphics::Blit(FourColours(), inSquares.Picture); }, true},
        {"her cameras clear to another colour",
         [&] {
             for (const Painted& painted : {inSquares, whole})
                 painted.Painter->BackgroundColor = Color::White;
         },
         true},
        {"the pictures take another size",
         [&] {
             inSquares = paint(96, 136, -2);
             whole = paint(96, 136, -1);
             allWhole();
         },
         true},
    };
    for (const auto& [change, make, clearedWhole] : cases) {
        if (std::string_view(change) == "the pictures take another size")
            for (const Painted& painted : {inSquares, whole})
                painted.Painter->GetObject()->SetActive(false);
        make();
        swaying();
        cleared = frame(change);
        if (clearedWhole)
            EXPECT_EQ(cleared, squaresOf(inSquares)) << change;
        for (int after = 0; after < 4; ++after) {
            swaying();
            cleared = frame(change);
        }
        EXPECT_LT(cleared, squaresOf(inSquares)) << "after " << change;
    }
    EXPECT_EQ(frames, 1 + 4 + 36 + 8 * 2 + 8 * 5);
    EXPECT_GE(inPart, frames / 2);
}
