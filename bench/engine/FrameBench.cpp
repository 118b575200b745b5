// A crowded frame: 5,000 objects, of which 300 are furniture, and 18 animated figures of 60 bones.

#include "CrowdedScene.h"

#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlainDrawing.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlName.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/VirtualFrames.h"
#include "runtime/time/Clock.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <new>
#include <optional>

namespace {

using namespace Crowded;

thread_local long allocations = 0;

// The posed loop hands the driver vectors as arrays of floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector4) == 4 * sizeof(float));

template <class T> void AddBuffer(GLenum target, const std::vector<T>& values)
{
    glBindBuffer(target, Gl::CreateName(GlKind::Buffer));
    glBufferData(target, values.size() * sizeof(T), values.data(), GL_STATIC_DRAW);
}

/// A plain colour and depth target of the screen's size, in the formats of the engine's screen without softening.
class PlainTarget {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    PlainTarget()
    {
        Gl::Require();
        _frame = Gl::CreateName(GlKind::Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _frame);
        for (const auto& [attachment, format] :
             {std::pair<GLenum, GLenum>{GL_COLOR_ATTACHMENT0, GL_RGBA8}, {GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24}}) {
            const GLuint buffer = Gl::CreateName(GlKind::Renderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, buffer);
            glRenderbufferStorage(GL_RENDERBUFFER, format, Width, Height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
        }
    }

    /// Binds and clears it with the camera's background.
    void Begin() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, _frame);
        // Through the engine's own state, which skips what is set already, so that the two never meet a state that
        // the other left behind.
        Gl::SetState({});
        Gl::SetMirrored(false);
        Gl::SetScissor({});
        Gl::SetViewport({0, 0, Width, Height});
        Gl::Clear(TheScene().BackgroundColor, true);
    }

    /// The last frame, or none if the driver refused a call.
    std::optional<Image> Read() const
    {
        if (glGetError() != GL_NO_ERROR)
            return std::nullopt;
        Image picture(Width, Height);
        glBindFramebuffer(GL_FRAMEBUFFER, _frame);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels.data());
        return picture;
    }

private:
    GLuint _frame = 0;
};

PlainTarget& TheTarget()
{
    static PlainTarget& target = *new PlainTarget;
    return target;
}

/// The scene as a plain program on the driver draws it, and leaves out only the engine: no surface of the engine, no
/// softened edges, no kept picture (see PlainDrawing). The same meshes and triangles, each mesh in one call.
PlainDrawing& TheBareLoop()
{
    static PlainDrawing& bare = *new PlainDrawing(PlainTarget::Width, PlainTarget::Height);
    return bare;
}

/// The reference before the bare loop skinned and lit as the engine does: the figures posed once into static meshes,
/// everything in place in the world and lit by its normal's height alone. Kept beside it for comparison.
class PosedLoop {
public:
    PosedLoop()
    {
        TheScene();
        TheTarget();
        _program = Gl::LinkProgram("The posed loop's program", "", R"(
            layout(location = 0) in vec3 position; layout(location = 1) in vec3 normal; uniform mat4 matrix; out vec4 lit;
            void main() { gl_Position = matrix * vec4(position, 1); lit = vec4(vec3(0.7 + 0.3 * normal.y), 1); })",
                                   R"(
            precision highp float; in vec4 lit; out vec4 color; void main() { color = lit; })");
        _matrix = glGetUniformLocation(_program, "matrix");
        for (Renderer* renderer : Renderer::Enabled()) {
            if (!renderer)
                continue;
            const auto skin = renderer->GetComponent<SkinnedMeshRenderer>();
            MeshData placed;
            placed.Append(skin ? skin->Bake() : renderer->GetComponent<MeshFilter>()->SharedMesh->Data(),
                          renderer->GetTransform()->LocalToWorld());
            AddMesh(placed);
        }
    }

    void Draw()
    {
        const Matrix4 viewProjection = TheScene().ProjectionMatrix() * TheScene().WorldToCameraMatrix();
        TheTarget().Begin();
        Gl::UseProgram(_program);
        glUniformMatrix4fv(_matrix, 1, GL_FALSE, viewProjection.Data());
        for (const auto& [array, count] : _meshes) {
            Gl::BindVertexArray(array);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        }
        glFinish();
    }

private:
    void AddMesh(const MeshData& mesh)
    {
        Gl::BindVertexArray(_meshes.emplace_back(Gl::CreateName(GlKind::VertexArray), mesh.SubMeshes[0].size()).first);
        for (const GLuint attribute : {0, 1}) {
            AddBuffer(GL_ARRAY_BUFFER, attribute == 0 ? mesh.Positions : mesh.Normals);
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        }
        AddBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.SubMeshes[0]);
    }

    GLuint _program = 0;
    GLint _matrix = -1;
    std::vector<std::pair<GLuint, int>> _meshes;
};

/// The pixels of a picture of the scene that the camera's background does not fill.
long Covered(const Image& picture)
{
    const Color32 background = Color32::From(TheScene().BackgroundColor);
    return std::ranges::count_if(picture.Pixels, [&](Color32 pixel) {
        return std::abs(pixel.R - background.R) + std::abs(pixel.G - background.G) + std::abs(pixel.B - background.B) >
               3;
    });
}

/// How far two pictures of one frame lie apart.
struct Difference {
    /// Of the colour channels over the whole picture, in levels of 255.
    double Mean = 0;
    /// Of the pixels, those with a channel more than a few levels off.
    double Share = 0;
};

Difference Compare(const Image& one, const Image& other)
{
    long total = 0;
    long apart = 0;
    for (std::size_t pixel = 0; pixel < one.Pixels.size(); ++pixel) {
        const Color32 a = one.Pixels[pixel];
        const Color32 b = other.Pixels[pixel];
        const int channels[] = {std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)};
        total += channels[0] + channels[1] + channels[2];
        apart += *std::ranges::max_element(channels) > 4;
    }
    const double pixels = std::max<double>(one.Pixels.size(), 1);
    return {total / (3 * pixels), apart / pixels};
}

template <class F> double Milliseconds(F work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The aim is under 1 ms and no allocation.
void FrameLogic(benchmark::State& state)
{
    TheScene();
    static VirtualFrames frames;
    for (int warm = 0; warm < 3; ++warm)
        frames.RunOne();
    const long before = allocations;
    for (auto _ : state)
        frames.RunOne();
    if (Renderer::Enabled().front()->GetComponent<SkinnedMeshRenderer>()->Bones.back()->LocalRotation() ==
        Quaternion::Identity)
        state.SkipWithError("The figures do not move");
    state.counters["allocations"] = double(allocations - before) / state.iterations();
    state.SetLabel("target < 1 ms, allocations 0");
}
BENCHMARK(FrameLogic)->Unit(benchmark::kMillisecond);

/// The aim is a ratio of at most 1.3 and no allocation. The loops take turns on the same camera, which moves every
/// frame, so all suffer the same load and none can keep a picture.
void FrameDrawing(benchmark::State& state)
{
    PlainDrawing& bare = TheBareLoop();
    static PosedLoop& posed = *new PosedLoop;
    // A reference that draws something else is no reference: the bare loop must draw the engine's picture with
    // edges that are not softened, but for rounding and the odd pixel along an edge; the posed one, the same pixels.
    Graphics::SetScreenSamples(1);
    MoveCamera(0);
    Graphics::DrawFrame();
    const Image engine = Graphics::CaptureScreen();
    bare.Draw(TheScene());
    const std::optional<Image> drawn = glGetError() == GL_NO_ERROR ? std::optional(bare.Read()) : std::nullopt;
    posed.Draw();
    const std::optional<Image> drawnPosed = TheTarget().Read();
    if (!drawn || !drawnPosed) {
        state.SkipWithError("The driver refused a call of a bare loop");
        return;
    }
    const long engineCovered = Covered(engine);
    const long bareCovered = Covered(*drawn);
    const long posedCovered = Covered(*drawnPosed);
    const Difference difference = Compare(engine, *drawn);
    if (std::abs(bareCovered - engineCovered) > engineCovered / 50 ||
        std::abs(posedCovered - engineCovered) > engineCovered / 50 || difference.Mean > 1 || difference.Share > 0.01) {
        state.SkipWithError(fmt::format("The bare loop covers {} pixels, the posed one {}, the engine {}; the bare "
                                        "loop's picture is {:.2f} levels off the engine's, {:.2f} % of its pixels",
                                        bareCovered, posedCovered, engineCovered, difference.Mean,
                                        100 * difference.Share)
                                .c_str());
        return;
    }
    // 1: without the softening of edges, to tell what that costs.
    Graphics::SetScreenSamples(static_cast<int>(state.range(0)));
    // Two frames, so that the lists that take turns from frame to frame have both grown to their size. They stand
    // where no timed frame does: drawn twice alike, their still picture is kept, and a timed frame that met it would
    // start from it.
    MoveCamera(0);
    Graphics::DrawFrame();
    Graphics::DrawFrame();
    double engineTime = 0;
    double bareTime = 0;
    double posedTime = 0;
    int frame = 0;
    const long before = allocations;
    for (auto _ : state) {
        MoveCamera(++frame);
        engineTime += Milliseconds(Graphics::DrawFrame);
        bareTime += Milliseconds([&] { bare.Draw(TheScene()); });
        posedTime += Milliseconds([] { posed.Draw(); });
    }
    state.counters["allocations"] = double(allocations - before) / state.iterations();
    state.counters["engine_ms"] = engineTime / state.iterations();
    state.counters["bare_ms"] = bareTime / state.iterations();
    state.counters["ratio"] = engineTime / bareTime;
    state.counters["posed_bare_ms"] = posedTime / state.iterations();
    state.counters["ratio_to_posed"] = engineTime / posedTime;
    state.counters["triangles"] = Graphics::Stats().Triangles;
    state.counters["bare_triangles"] = bare.Triangles();
    state.counters["covered"] = engineCovered;
    state.counters["bare_covered"] = bareCovered;
    state.counters["bare_levels_off"] = difference.Mean;
    state.counters["bare_pixels_off"] = difference.Share;
    state.counters["draw_calls"] = Graphics::Stats().DrawCalls;
    state.counters["bare_draw_calls"] = bare.DrawCalls();
    state.SetLabel(state.range(0) > 1 ? "target ratio <= 1.3 (the bare loop is the reference), allocations 0"
                                      : "edges not softened: what the softening costs");
}
BENCHMARK(FrameDrawing)->Unit(benchmark::kMillisecond)->Iterations(60)->Arg(4)->Arg(1);

}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
