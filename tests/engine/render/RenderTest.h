#pragma once

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Pixels.h"

/// A screen of 64 x 64 pixels, on which a camera shows the world from -1 to 1 over black.
class RenderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Screen::SetSize(64, 64);
        View = AddCamera();
    }

    static Handle<Camera> AddCamera()
    {
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->GetTransform()->SetPosition({0, 0, -10});
        camera->Orthographic = true;
        camera->OrthographicSize = 1;
        camera->BackgroundColor = Color::Black;
        return camera;
    }

    static Handle<MeshRenderer> AddShape(Color color, Vector3 position = {}, std::string_view shader = "Unlit/Texture",
                                         MeshData shape = MeshData::Quad())
    {
        const auto object = SceneObject::Create("Shape");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SharedMesh = NewThing<Mesh>(std::move(shape));
        const auto renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(NewThing<Material>(shader));
        renderer->SharedMaterial()->SetMainColor(color);
        return renderer;
    }

    /// Red and green at the bottom, blue and white above.
    static Handle<Texture2D> FourColours()
    {
        const auto texture = NewThing<Texture2D>(2, 2);
        texture->SetPixels(
            std::array<Color32, 4>{{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}});
        texture->Filter = FilterMode::Point;
        return texture;
    }

    /// On a screen of 320 x 240 softened from four samples: a floor of four colours, whose edges the softening blends,
    /// a grey card that stands nearer over its middle, and between them a small blue square at `at`, which is given.
    static Handle<Transform> FloorCardAndSquare(Vector3 at)
    {
        Screen::SetSize(320, 240);
        Graphics::SetScreenSamples(4);
        const auto floor = AddShape(Color::White, {0, 0, 2});
        floor->GetTransform()->SetLocalScale(Vector3::One * 2.5f);
        floor->SharedMaterial()->SetMainTexture(FourColours());
        AddShape(Color::Gray, {0.3f, 0, 0})->GetTransform()->SetLocalScale(Vector3::One * 0.8f);
        const auto square = AddShape(Color::Blue, at)->GetTransform();
        square->SetLocalScale(Vector3::One * 0.3f);
        return square;
    }

    static Color32 At(float x, float y) { return Graphics::ReadPixels({32 + x * 32, 32 + y * 32, 1, 1}).At(0, 0); }

    /// The showroom at the window's shape in place of the view, its edges softened, with widgets drawn over it by a
    /// plain camera as the game's are, drawn a few times; its camera.
    Handle<Camera> ShowroomUnderWidgets()
    {
        DestroyNow(View->GetObject());
        Screen::SetSize(320, 180);
        Graphics::SetScreenSamples(4);
        Instantiate(Resources::Require<SceneObject>("scenes/Showroom"));
        const auto camera = Camera::Main();
        if (!camera)
            return {};
        camera->CullingMask = LayerMask::Of(Layers::Default);
        const auto widgets = AddCamera();
        widgets->Depth = 1;
        widgets->Multisampling = false;
        widgets->ClearFlags = CameraClearFlags::Nothing;
        widgets->CullingMask = LayerMask::Of(Layers::UI);
        const auto button = AddShape(Color::Green, {1.2f, -0.7f, 5});
        button->GetObject()->SetLayer(Layers::UI);
        button->GetTransform()->SetLocalScale({0.6f, 0.3f, 1});
        RunFrames(1);
        for (int frame = 0; frame < 3; ++frame)
            Graphics::DrawFrame();
        return camera;
    }

    Handle<Camera> View;
};
