// A crowded frame: 5,000 objects, of which 300 are furniture, and 18 animated figures of 60 bones.

#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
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
#include <optional>
#include <stdexcept>

namespace {

constexpr int ObjectCount = 5000;
constexpr int FurnitureCount = 300;
constexpr int FigureCount = 18;
constexpr int BoneCount = 60;
constexpr int BonesInLimb = 6;

thread_local long allocations = 0;

Vector3 PlaceOf(int index, int perRow, float spacing)
{
    return Vector3{index % perRow - perRow / 2.f, 0, index / perRow - perRow / 2.f} * spacing;
}

void AddSway(AnimationClip& clip, const std::string& path)
{
    for (const char axis : std::string_view("xyzw")) {
        Curve curve;
        for (int key = 0; key <= 30; ++key)
            curve.AddKey(key / 30.f, axis == 'w' ? 1 : 0.03f * std::sin(key * Math::Pi / 15 + axis));
        clip.SetCurve(path, std::string("localRotation.") + axis, curve);
    }
}

Handle<SceneObject> MakeFigure(Handle<Material> material)
{
    MeshData shape;
    shape.Append(MeshData::Sphere(35, 35), Matrix4::TRS({0, 0.9f, 0}, {}, {0.5f, 1.8f, 0.4f}));
    shape.BindPoses.resize(BoneCount);
    for (std::size_t vertex = 0; vertex < shape.Positions.size(); ++vertex) {
        const int bone = vertex * (BoneCount - 1) / shape.Positions.size();
        shape.BoneWeights.push_back({{bone, bone + 1}, {0.5f, 0.5f}});
    }

    const auto figure = SceneObject::CreateTemplate("Figure");
    const auto skin = figure->AddComponent<SkinnedMeshRenderer>();
    skin->SharedMesh = NewThing<Mesh>(shape);
    skin->SetSharedMaterial(material);
    const auto clip = NewThing<AnimationClip>(ClipData{.Wrap = WrapMode::Loop});
    for (int bone = 0; bone < BoneCount; ++bone) {
        const auto object = SceneObject::Create(fmt::format("Bone {}", bone),
                                                bone % BonesInLimb ? skin->Bones.back() : figure->GetTransform());
        skin->Bones.push_back(object->GetTransform());
        AddSway(*clip, object->Path().substr(figure->Name().size() + 1));
    }
    figure->AddComponent<Animation>()->Clip = clip;
    return figure;
}

Handle<Camera> BuildScene()
{
    Clock::UseVirtual({});
    const auto material = NewThing<Material>("Diffuse");
    const auto figure = MakeFigure(material);
    for (int i = 0; i < FigureCount; ++i)
        Instantiate(figure, PlaceOf(i, 5, 3), {});

    const auto mesh = NewThing<Mesh>(MeshData::Sphere(6, 7));
    for (int i = 0; i < ObjectCount - FigureCount * (BoneCount + 1); ++i) {
        const auto object = SceneObject::Create();
        if (i >= FurnitureCount)
            continue;
        object->GetTransform()->SetPosition(PlaceOf(i, 17, 1));
        object->AddComponent<MeshFilter>()->SharedMesh = mesh;
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }

    const auto camera = SceneObject::Create()->AddComponent<Camera>();
    camera->GetTransform()->SetPosition({-12, 14, -12});
    camera->GetTransform()->LookAt({});
    return camera;
}

Camera& TheScene()
{
    static const Handle<Camera> camera = BuildScene();
    return *camera;
}

/// Turns the camera a little about the middle each frame, as a player's pan does, so that no frame can start from the
/// picture of the last.
void MoveCamera(int frame)
{
    const float angle = (225 + 10 * std::sin(frame * 0.05f)) * Math::Pi / 180;
    Transform& transform = *TheScene().GetTransform();
    transform.SetPosition({17 * std::sin(angle), 14, 17 * std::cos(angle)});
    transform.LookAt({});
}

/// The same meshes, triangles and calls, already posed and in place, drawn straight on the driver with the plainest
/// lit shader into a plain target of the screen's size: no surface of the engine, no softened edges, no kept picture.
class BareLoop {
public:
    BareLoop()
    {
        TheScene();
        // The program is made here, once the context is open: made before it, its name is 0 and every draw fails.
        Gl::Require();
        _program = glCreateProgram();
        AddStage(GL_VERTEX_SHADER, R"(#version 300 es
            layout(location = 0) in vec3 position; layout(location = 1) in vec3 normal; uniform mat4 matrix; out vec4 lit;
            void main() { gl_Position = matrix * vec4(position, 1); lit = vec4(vec3(0.7 + 0.3 * normal.y), 1); })");
        AddStage(GL_FRAGMENT_SHADER, R"(#version 300 es
            precision highp float; in vec4 lit; out vec4 color; void main() { color = lit; })");
        glLinkProgram(_program);
        GLint linked = 0;
        glGetProgramiv(_program, GL_LINK_STATUS, &linked);
        if (!linked)
            throw std::runtime_error("The bare loop's program does not link");
        _matrix = glGetUniformLocation(_program, "matrix");
        glBindFramebuffer(GL_FRAMEBUFFER, _target);
        for (const auto& [attachment, format] :
             {std::pair<GLenum, GLenum>{GL_COLOR_ATTACHMENT0, GL_RGBA8}, {GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24}}) {
            const GLuint buffer = Gl::CreateName(GlKind::Renderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, buffer);
            glRenderbufferStorage(GL_RENDERBUFFER, format, Width, Height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
        }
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
        glBindFramebuffer(GL_FRAMEBUFFER, _target);
        // Through the engine's own state, which skips what is set already, so that the two never meet a state that
        // the other left behind.
        Gl::SetState({});
        Gl::SetMirrored(false);
        Gl::SetScissor({});
        Gl::SetViewport({0, 0, Width, Height});
        Gl::Clear(Color::Clear, true);
        Gl::UseProgram(_program);
        glUniformMatrix4fv(_matrix, 1, GL_FALSE, viewProjection.Data());
        for (const auto& [array, count] : _meshes) {
            Gl::BindVertexArray(array);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        }
        glFinish();
    }

    /// The pixels of the last frame that are not the clear colour, and whether the driver took every call.
    std::optional<long> Covered() const
    {
        if (glGetError() != GL_NO_ERROR)
            return std::nullopt;
        std::vector<Color32> pixels(std::size_t(Width) * Height);
        glBindFramebuffer(GL_FRAMEBUFFER, _target);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return std::ranges::count_if(pixels, [](Color32 pixel) { return pixel != Color32{}; });
    }

    int Triangles() const
    {
        int triangles = 0;
        for (const auto& mesh : _meshes)
            triangles += mesh.second / 3;
        return triangles;
    }
    int DrawCalls() const { return static_cast<int>(_meshes.size()); }

private:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    void AddStage(GLenum stage, const char* source)
    {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(_program, shader);
    }

    template <class T> static void AddBuffer(GLenum target, const std::vector<T>& values)
    {
        glBindBuffer(target, Gl::CreateName(GlKind::Buffer));
        glBufferData(target, values.size() * sizeof(T), values.data(), GL_STATIC_DRAW);
    }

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
    GLuint _target = Gl::CreateName(GlKind::Framebuffer);
    std::vector<std::pair<GLuint, int>> _meshes;
};

/// The pixels of the engine's screen that its camera's background does not fill.
long CoveredByTheEngine()
{
    const Image picture = Graphics::CaptureScreen();
    const Color32 background = Color32::From(TheScene().BackgroundColor);
    return std::ranges::count_if(picture.Pixels, [&](Color32 pixel) {
        return std::abs(pixel.R - background.R) + std::abs(pixel.G - background.G) + std::abs(pixel.B - background.B) >
               3;
    });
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

/// The aim is a ratio of at most 1.3 and no allocation. The two take turns on the same camera, which moves every
/// frame, so both suffer the same load and neither can keep a picture.
void FrameDrawing(benchmark::State& state)
{
    static BareLoop& bare = *new BareLoop;
    // A reference that draws nothing is no reference: both must cover the same pixels of the screen, with edges
    // that are not softened.
    Graphics::SetScreenSamples(1);
    MoveCamera(0);
    bare.Draw();
    const std::optional<long> bareCovered = bare.Covered();
    const long engineCovered = CoveredByTheEngine();
    if (!bareCovered || std::abs(*bareCovered - engineCovered) > engineCovered / 50) {
        state.SkipWithError(
            fmt::format("The bare loop covers {} pixels, the engine {}", bareCovered.value_or(-1), engineCovered)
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
    int frame = 0;
    const long before = allocations;
    for (auto _ : state) {
        MoveCamera(++frame);
        engineTime += Milliseconds(Graphics::DrawFrame);
        bareTime += Milliseconds([] { bare.Draw(); });
    }
    state.counters["allocations"] = double(allocations - before) / state.iterations();
    state.counters["engine_ms"] = engineTime / state.iterations();
    state.counters["bare_ms"] = bareTime / state.iterations();
    state.counters["ratio"] = engineTime / bareTime;
    state.counters["triangles"] = Graphics::Stats().Triangles;
    state.counters["bare_triangles"] = bare.Triangles();
    state.counters["covered"] = engineCovered;
    state.counters["bare_covered"] = *bareCovered;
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
