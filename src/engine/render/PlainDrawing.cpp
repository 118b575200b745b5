/*
 * Draws a camera's meshes straight through OpenGL into a framebuffer of its own. The constructor
 * makes the target and links one shader in two variants; each drawing then goes over the enabled
 * renderers twice, first for rigid meshes and then for skinned ones, so that the program changes
 * only once between them. Both passes take their geometry from a cache of driver buffers, filled
 * when a mesh is first met. The picture stays in the framebuffer, from where it can be read back,
 * and the counts start again with every drawing.
 */
#include "engine/render/PlainDrawing.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/MeshBuffers.h"
#include "engine/render/gl/Program.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fmt/format.h>

namespace {

// The driver is handed vectors as arrays of floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector4) == 4 * sizeof(float));

/// The engine's `Light` and `Sheen`, worked out for each vertex as the engine does.
constexpr const char* Vertex = R"(
    layout(location = 0) in vec3 position;
    layout(location = 1) in vec3 normal;
    uniform mat4 viewProjection;
    // Sky, ground, key colour, towards the key light, towards the viewer.
    uniform vec4 light[5];
    out vec3 lit;
    out float sheen;
    #ifdef SKINNED
    layout(location = 2) in vec4 bones;
    layout(location = 3) in vec4 weights;
    // Three rows of each bone's matrix.
    uniform vec4 palette[3 * BONES];
    mat3x4 Bone(float index)
    {
        int row = 3 * int(index);
        return mat3x4(palette[row], palette[row + 1], palette[row + 2]);
    }
    #else
    uniform mat4 model;
    #endif
    void main()
    {
    #ifdef SKINNED
        mat3x4 pose = Bone(bones.x) * weights.x + Bone(bones.y) * weights.y + Bone(bones.z) * weights.z +
            Bone(bones.w) * weights.w;
        vec3 world = vec4(position, 1.0) * pose;
        vec3 turned = normalize(vec4(normal, 0.0) * pose);
    #else
        vec3 world = (model * vec4(position, 1.0)).xyz;
        vec3 turned = normalize(mat3(model) * normal);
    #endif
        gl_Position = viewProjection * vec4(world, 1.0);
        float key = clamp((dot(turned, light[3].xyz) + 0.35) / 1.2, 0.0, 1.0);
        vec3 rim = mix(vec3(0.88, 0.82, 0.85), vec3(1.0), smoothstep(-0.1, 0.5, dot(turned, light[4].xyz)));
        lit = (mix(light[1].rgb, light[0].rgb, smoothstep(-1.0, 0.5, turned.y)) + light[2].rgb * key) * rim;
        sheen = 0.4 * light[2].g * pow(max(dot(turned, normalize(light[3].xyz + light[4].xyz)), 0.0), 10.0);
    })";

// Lighting arrives worked out for each vertex, so this only blends towards the highlight's colour:
// a sheen of 0 leaves the lit colour as it is. Alpha is 1 throughout.
constexpr const char* Fragment = R"(
    precision highp float;
    in vec3 lit;
    in float sheen;
    out vec4 color;
    void main() { color = vec4(lit + sheen * (vec3(1.0, 0.86, 0.78) - lit), 1.0); })";

// Matches locations 0 and 1 of the vertex shader; ShapeOf describes the layout with offsetof, so a
// new member needs its own call of Point.
struct RigidVertex {
    Vector3 Position;
    Vector3 Normal;
};

// Bone indices are kept in a byte each, which holds 0 to 255 at most.
struct SkinnedVertex {
    Vector3 Position;
    Vector3 Normal;
    std::array<std::uint8_t, 4> Bones;
    std::array<float, 4> Weights;
};

// Leaves the buffer bound to the target, which Point relies on. An index buffer's binding is
// recorded in the bound vertex array, so that array must be bound before this is called.
template <class T> void Fill(GLenum target, GlBuffer& buffer, const std::vector<T>& values)
{
    glBindBuffer(target, buffer.Get());
    glBufferData(target, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
}

// Describes the buffer bound to GL_ARRAY_BUFFER at this moment, so Fill has to come first.
// GL_FALSE keeps bytes as whole numbers: bone 7 reaches the shader as 7.0, which it turns back
// into an index, and not as 7/255.
void Point(GLuint attribute, int size, GLenum type, std::size_t stride, std::size_t offset)
{
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, size, type, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}

void PlainDrawing::Stage::Link(bool skinned)
{
    // BONES sets the length of the shader's palette from the same constant that bounds the uploads
    // in Draw.
    Name =
        Gl::LinkProgram("The plain drawing's program",
                        fmt::format("#define BONES {}\n{}", MeshBuffers::MaxBones, skinned ? "#define SKINNED\n" : ""),
                        Vertex, Fragment);
    // A uniform that a variant lacks gets location -1: the palette in the rigid one, the model
    // matrix in the skinned one. OpenGL ignores uploads to -1.
    ViewProjection = glGetUniformLocation(Name, "viewProjection");
    Light = glGetUniformLocation(Name, "light");
    Model = glGetUniformLocation(Name, "model");
    Bones = glGetUniformLocation(Name, "palette");
}

PlainDrawing::PlainDrawing(int width, int height) : _width(width), _height(height)
{
    Gl::Require();
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.Get());
    // Both attachments need the same size and sample count for the framebuffer to be complete.
    for (const auto& [attachment, format, buffer] :
         {std::tuple{GL_COLOR_ATTACHMENT0, GL_RGBA8, &_colour}, {GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, &_depth}}) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer->Get());
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer->Get());
    }
    _rigid.Link(false);
    _skinned.Link(true);
    // Three rows for each bone, allocated once here and filled anew for each figure.
    _palette.resize(3 * MeshBuffers::MaxBones);
}

void PlainDrawing::Draw(const Camera& camera)
{
    const Matrix4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const ViewConstants view = ViewConstants::Lit(viewProjection, camera.GetTransform()->Rotation());
    const Frustum sees(viewProjection);
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.Get());
    // Through the engine's own state, which skips what is set already, so that the two never meet a state that the
    // other left behind.
    Gl::SetState({});
    Gl::SetMirrored(false);
    Gl::SetScissor({});
    Gl::SetViewport({0, 0, static_cast<float>(_width), static_cast<float>(_height)});
    Gl::Clear(camera.BackgroundColor, true);
    _triangles = _drawCalls = 0;

    // Uniform values belong to a program, so the camera and the light are uploaded for each of the
    // two. The five light vectors go up from the address of the first float, which needs them to
    // be packed without gaps.
    const auto use = [&](const Stage& stage) {
        Gl::UseProgram(stage.Name);
        glUniformMatrix4fv(stage.ViewProjection, 1, GL_FALSE, viewProjection.Data());
        glUniform4fv(stage.Light, 5, &view.Light[0].X);
    };
    const auto seen = [&](Renderer& renderer) {
        return renderer.IsActiveAndEnabled() && camera.CullingMask.Contains(renderer.GetObject()->Layer()) &&
               sees.Touches(renderer.WorldBounds());
    };
    use(_rigid);
    for (Renderer* renderer : Renderer::Enabled()) {
        // Entries of the list may be null. An object without a MeshRenderer ends up with an empty
        // handle and is skipped, even if it has a filter.
        const auto filter = renderer && renderer->GetComponent<MeshRenderer>() ? renderer->GetComponent<MeshFilter>()
                                                                               : Handle<MeshFilter>();
        if (!filter || !filter->SharedMesh || !seen(*renderer))
            continue;
        glUniformMatrix4fv(_rigid.Model, 1, GL_FALSE, renderer->GetTransform()->LocalToWorld().Data());
        DrawShape(ShapeOf(filter->SharedMesh));
    }
    use(_skinned);
    for (Renderer* renderer : Renderer::Enabled()) {
        const auto skin = renderer ? renderer->GetComponent<SkinnedMeshRenderer>() : Handle<SkinnedMeshRenderer>();
        if (!skin || !skin->SharedMesh || !seen(*renderer))
            continue;
        const std::vector<Matrix4>& bindPoses = skin->SharedMesh->Data().BindPoses;
        // The shortest of the three sets the count, so neither list is read past its end and the
        // palette never overflows: 20 bones with 18 bind poses upload 18 matrices, or 54 vectors,
        // where the limit allows it.
        const std::size_t bones = std::min({skin->Bones.size(), bindPoses.size(), std::size_t(MeshBuffers::MaxBones)});
        for (std::size_t bone = 0; bone < bones; ++bone) {
            // The bind pose acts first and takes a vertex from the mesh's space into the bone's;
            // the bone then takes it into the world. A bone that is gone counts as the identity.
            const Matrix4 matrix =
                (skin->Bones[bone] ? skin->Bones[bone]->LocalToWorld() : Matrix4::Identity) * bindPoses[bone];
            // The last row of an affine matrix is 0, 0, 0, 1, so three rows are enough. Bone 2
            // fills places 6 to 8, where the shader's Bone looks for it.
            for (std::size_t row = 0; row < 3; ++row)
                _palette[3 * bone + row] = matrix.Row(static_cast<int>(row));
        }
        glUniform4fv(_skinned.Bones, static_cast<GLsizei>(3 * bones), &_palette[0].X);
        DrawShape(ShapeOf(skin->SharedMesh));
    }
    // Blocks until the driver has done all the work, so that a time taken around Draw includes it.
    glFinish();
}

Image PlainDrawing::Read()
{
    Image picture(_width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.Get());
    // OpenGL delivers the lowest row first. At four bytes a pixel every row meets the default
    // alignment of four, so no padding comes between rows.
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels.data());
    return picture;
}

PlainDrawing::Shape& PlainDrawing::ShapeOf(const Handle<Mesh>& mesh)
{
    // An address not met before gets an empty Shape, whose count of 0 leads on to the building
    // below. References into a std::map stay valid when others are added.
    Shape& shape = _shapes[mesh.Get()];
    // A mesh made where a destroyed one was is another.
    if (shape.Owner == mesh && shape.Count > 0)
        return shape;
    shape = Shape{};
    shape.Owner = mesh;
    const MeshData data = mesh->ReadBack();
    // Bound before any buffer is filled, because the vertex array records the attributes and the
    // index buffer that follow.
    Gl::BindVertexArray(shape.Array.Get());
    const std::size_t count = data.Positions.size();
    // Normals may be fewer than positions; the missing ones become default vectors instead of a
    // read past the end.
    const auto normal = [&](std::size_t vertex) {
        return vertex < data.Normals.size() ? data.Normals[vertex] : Vector3{};
    };
    // The mesh's data picks the layout, not the renderer that shows it. The rigid program can draw
    // a weighted mesh too, since it reads only locations 0 and 1 and the stride steps over the
    // rest.
    if (data.BoneWeights.empty()) {
        std::vector<RigidVertex> vertices;
        for (std::size_t vertex = 0; vertex < count; ++vertex)
            vertices.push_back({data.Positions[vertex], normal(vertex)});
        Fill(GL_ARRAY_BUFFER, shape.Vertices, vertices);
        Point(0, 3, GL_FLOAT, sizeof(RigidVertex), offsetof(RigidVertex, Position));
        Point(1, 3, GL_FLOAT, sizeof(RigidVertex), offsetof(RigidVertex, Normal));
    } else {
        std::vector<SkinnedVertex> vertices;
        for (std::size_t vertex = 0; vertex < count; ++vertex) {
            const BoneWeight weight = vertex < data.BoneWeights.size() ? data.BoneWeights[vertex] : BoneWeight{};
            SkinnedVertex& made = vertices.emplace_back(SkinnedVertex{data.Positions[vertex], normal(vertex), {}, {}});
            for (int bone = 0; bone < 4; ++bone) {
                // Clamped before the cast, as -1 would otherwise wrap round to 255 and point at a
                // bone far from the first.
                made.Bones[bone] =
                    static_cast<std::uint8_t>(std::clamp(weight.Bones[bone], 0, MeshBuffers::MaxBones - 1));
                made.Weights[bone] = weight.Weights[bone];
            }
        }
        Fill(GL_ARRAY_BUFFER, shape.Vertices, vertices);
        Point(0, 3, GL_FLOAT, sizeof(SkinnedVertex), offsetof(SkinnedVertex, Position));
        Point(1, 3, GL_FLOAT, sizeof(SkinnedVertex), offsetof(SkinnedVertex, Normal));
        Point(2, 4, GL_UNSIGNED_BYTE, sizeof(SkinnedVertex), offsetof(SkinnedVertex, Bones));
        Point(3, 4, GL_FLOAT, sizeof(SkinnedVertex), offsetof(SkinnedVertex, Weights));
    }
    // All its parts in one call: a plain program has no materials to tell them apart by.
    std::vector<int> indices;
    // The parts index the same vertices, so they are joined without an offset: parts of 6 and 3
    // indices make one call of 9, three triangles.
    for (const std::vector<int>& part : data.SubMeshes)
        indices.insert(indices.end(), part.begin(), part.end());
    Fill(GL_ELEMENT_ARRAY_BUFFER, shape.Indices, indices);
    shape.Count = static_cast<int>(indices.size());
    return shape;
}

void PlainDrawing::DrawShape(Shape& shape)
{
    if (shape.Count == 0)
        return;
    Gl::BindVertexArray(shape.Array.Get());
    // With an index buffer bound, the last argument is an offset into it, so nullptr means from
    // its start.
    glDrawElements(GL_TRIANGLES, shape.Count, GL_UNSIGNED_INT, nullptr);
    _triangles += shape.Count / 3;
    ++_drawCalls;
}
