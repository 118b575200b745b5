// The crowded frame as the game draws it in a window while the camera is dragged: the world, the widgets over it, the
// copy into the window and the swap, frame after frame.

#include "CrowdedScene.h"

#include "engine/Screen.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layers.h"
#include "engine/script/VirtualFrames.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

/// A hidden window of the screen's size on SDL's offscreen driver, which the frames copy into and swap as they would a
/// window on the desktop.
void OpenWindow()
{
    static const bool opened = [] {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(SDL_GetError());
        Graphics::PrepareWindow();
        SDL_Window* window = SDL_CreateWindow("", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            throw std::runtime_error(SDL_GetError());
        Graphics::Open(window);
        Screen::SetSize(Width, Height);
        return true;
    }();
    (void)opened;
}

/// A quad of `width` x `height` pixels with its lower left corner at `x`, `y`, for a camera of orthographic size 1.
void AddQuad(std::vector<BatchVertex>& quads, float x, float y, float width, float height, Color32 tint)
{
    const float unit = 2.f / Height;
    const float left = (x - Width / 2.f) * unit;
    const float bottom = (y - Height / 2.f) * unit;
    const float right = left + width * unit;
    const float top = bottom + height * unit;
    quads.insert(quads.end(), {{{left, bottom, 0}, {0, 0}, tint},
                               {{left, top, 0}, {0, 1}, tint},
                               {{right, top, 0}, {1, 1}, tint},
                               {{right, bottom, 0}, {1, 0}, tint}});
}

/// The game's widgets as they stand over the boutique: a bar along the top with its counters and their figures, a
/// row of round buttons along the bottom with their names, and a panel of text at a side, all blended over the world
/// from a picture with soft edges, as the widget camera draws them.
Handle<SceneObject> MakeWidgets()
{
    const auto camera = SceneObject::Create("Widgets")->AddComponent<Camera>();
    camera->Depth = 1;
    camera->CullingMask = LayerMask::Of(Layers::UI);
    camera->ClearFlags = CameraClearFlags::Depth;
    camera->Orthographic = true;
    camera->OrthographicSize = 1;
    camera->NearClip = -10;
    camera->FarClip = 10;
    camera->Multisampling = false;

    constexpr int Side = 32;
    std::vector<Color32> disc;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const float reach = std::hypot(x + 0.5f - Side / 2.f, y + 0.5f - Side / 2.f) / (Side / 2.f);
            disc.push_back({255, 255, 255, std::uint8_t(255 * std::clamp((1 - reach) * 4, 0.f, 1.f))});
        }
    const auto picture = NewThing<Texture2D>(Side, Side);
    picture->SetPixels(disc);
    const auto material = NewThing<Material>("Unlit/Transparent Colored");
    material->SetMainTexture(picture);

    std::vector<BatchVertex> quads;
    AddQuad(quads, 0, Height - 64, Width, 64, {255, 240, 245, 230});
    for (int counter = 0; counter < 4; ++counter) {
        AddQuad(quads, 24 + counter * 300.f, Height - 56, 48, 48, {240, 120, 160, 255});
        for (int glyph = 0; glyph < 12; ++glyph)
            AddQuad(quads, 84 + counter * 300.f + glyph * 14, Height - 44, 12, 22, {80, 40, 60, 255});
    }
    for (int button = 0; button < 6; ++button) {
        AddQuad(quads, 200 + button * 150.f, 24, 96, 96, {250, 250, 255, 240});
        for (int glyph = 0; glyph < 8; ++glyph)
            AddQuad(quads, 208 + button * 150.f + glyph * 10, 8, 9, 16, {60, 40, 80, 255});
    }
    AddQuad(quads, Width - 300, 200, 280, 360, {255, 255, 255, 220});
    for (int line = 0; line < 16; ++line)
        for (int glyph = 0; glyph < 22; ++glyph)
            AddQuad(quads, Width - 288 + glyph * 12.f, 530 - line * 20.f, 10, 16, {70, 50, 70, 255});

    const auto object = SceneObject::Create("Widget sheet");
    object->SetLayer(Layers::UI);
    const auto sheet = object->AddComponent<BatchRenderer>();
    sheet->SetSharedMaterial(material);
    sheet->AddQuads(quads);
    return camera->GetObject();
}

double ProcessMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return 1e3 * double(now.tv_sec) + double(now.tv_nsec) / 1e6;
}

/// None: what the widgets (1) and the copy into the window with its swap add to the world's frame (0). A frame runs
/// the game's frame whole, its logic, drawing and showing, while the camera turns as a player's drag turns it.
void DraggedFrameInAWindow(benchmark::State& state)
{
    OpenWindow();
    Crowded::TheScene();
    static const auto widgets = MakeWidgets();
    widgets->SetActive(state.range(0) != 0);
    static VirtualFrames frames;
    int frame = 0;
    for (int warm = 0; warm < 3; ++warm) {
        Crowded::MoveCamera(++frame);
        frames.RunOne();
    }
    const int drawnBefore = Graphics::DrawnFrames();
    double wall = 0;
    double processor = 0;
    double drawing = 0;
    for (auto _ : state) {
        Crowded::MoveCamera(++frame);
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = ProcessMilliseconds();
        frames.RunOne();
        processor += ProcessMilliseconds() - startProcessor;
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        drawing += Graphics::Stats().Milliseconds;
    }
    if (Graphics::DrawnFrames() - drawnBefore != state.iterations())
        state.SkipWithError("A frame of the drag was not drawn");
    const double count = double(state.iterations());
    state.counters["frame_ms"] = wall / count;
    state.counters["processor_ms"] = processor / count;
    state.counters["drawing_ms"] = drawing / count;
    // The frame's logic, well under a millisecond (FrameLogic), the copy into the window and the swap.
    state.counters["showing_ms"] = (wall - drawing) / count;
    state.counters["draw_calls"] = Graphics::Stats().DrawCalls;
    state.SetLabel(state.range(0) ? "no target: the world, the widgets, the copy into the window and the swap"
                                  : "no target: the world, the copy into the window and the swap");
}
BENCHMARK(DraggedFrameInAWindow)->Unit(benchmark::kMillisecond)->Iterations(60)->Arg(0)->Arg(1);

}
