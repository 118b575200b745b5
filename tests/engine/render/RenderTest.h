#pragma once

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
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

    static Color32 At(float x, float y) { return Graphics::ReadPixels({32 + x * 32, 32 + y * 32, 1, 1}).At(0, 0); }

    Handle<Camera> View;
};
