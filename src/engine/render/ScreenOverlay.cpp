/*
 * Holds the triangles handed over last and draws them in screen pixels with a small shader of its
 * own. Submit replaces the whole list and Draw only reads it, so the same meshes come out each
 * time until Submit or Clear is called. The program and buffers are made by the first Draw that
 * has something to show, and each mesh is then uploaded in turn through the same two buffers.
 */
#include "engine/render/ScreenOverlay.h"

#include "engine/Screen.h"
#include "engine/render/gl/Gl.h"
#include "engine/scene/Frame.h"
#include "runtime/Error.h"

namespace {

// The #version directive must be the first line of the source, so nothing may come between the
// opening bracket and it. Pixels become clip coordinates with y turned over: on a screen of 800 x
// 600, (200, 150) becomes (-0.5, 0.5).
constexpr const char* VertexSource = R"(#version 300 es
uniform vec2 screenSize;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
out vec2 fragmentUv;
out vec4 fragmentTint;
void main()
{
    fragmentUv = uv;
    fragmentTint = tint;
    gl_Position = vec4(position.x / screenSize.x * 2.0 - 1.0, 1.0 - position.y / screenSize.y * 2.0, 0.0, 1.0);
}
)";

// A fragment shader in GLSL ES has no default precision for floats, so it must be stated here.
constexpr const char* FragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 fragmentUv;
in vec4 fragmentTint;
out vec4 colour;
void main()
{
    colour = fragmentTint * texture(picture, fragmentUv);
}
)";

struct Drawing {
    unsigned Program = 0;
    int ScreenSize = -1;
    unsigned Array = 0;
    unsigned Vertices = 0;
    unsigned Indices = 0;
};

// Allocated once and never deleted, so the list can still be used while other static objects are
// being destroyed.
std::vector<ScreenOverlay::Mesh>& Meshes()
{
    static auto* meshes = new std::vector<ScreenOverlay::Mesh>;
    return *meshes;
}

// Throws StateError with the driver's message, cut to the 512 bytes of the buffer.
unsigned Compile(GLenum kind, const char* source)
{
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        throw StateError("The overlay's shader does not compile: {}", message);
    }
    return shader;
}

Drawing& Prepared()
{
    static Drawing drawing;
    // A program that is not 0 marks the work as done. If a shader fails to compile, the program is
    // still 0 and the next call tries again.
    if (drawing.Program)
        return drawing;
    const unsigned vertex = Compile(GL_VERTEX_SHADER, VertexSource);
    const unsigned fragment = Compile(GL_FRAGMENT_SHADER, FragmentSource);
    drawing.Program = glCreateProgram();
    glAttachShader(drawing.Program, vertex);
    glAttachShader(drawing.Program, fragment);
    glLinkProgram(drawing.Program);
    // A deleted shader that is still attached lives on until its program goes, so this only gives
    // up our hold on it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    drawing.ScreenSize = glGetUniformLocation(drawing.Program, "screenSize");

    glGenVertexArrays(1, &drawing.Array);
    glGenBuffers(1, &drawing.Vertices);
    glGenBuffers(1, &drawing.Indices);
    Gl::BindVertexArray(drawing.Array);
    glBindBuffer(GL_ARRAY_BUFFER, drawing.Vertices);
    // The vertex array remembers this binding, so Draw gets the index buffer back by binding the
    // array alone. It does not remember GL_ARRAY_BUFFER itself, only the buffer that each
    // attribute pointer was set with.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, drawing.Indices);
    using Vertex = ScreenOverlay::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, U)));
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, Color)));
    Gl::BindVertexArray(0);
    return drawing;
}

// The driver's objects go with the context; only the meshes are dropped here.
const FrameHook shutdownHook(FramePhase::Shutdown, [] { Meshes().clear(); });

}

unsigned ScreenOverlay::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba)
{
    // Four bytes a pixel: 2 x 2 needs 16, and 15 are refused. More than needed is accepted, and
    // the rest is ignored.
    if (rgba.size() < static_cast<size_t>(width) * height * 4)
        throw ArgumentError("An overlay texture of {} x {} needs more than {} bytes", width, height, rgba.size());
    Gl::Require();
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // There is only one level, and GL's default minifying filter wants mip levels, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}

void ScreenOverlay::Submit(std::vector<Mesh> meshes)
{
    Meshes() = std::move(meshes);
}

void ScreenOverlay::Clear()
{
    Meshes().clear();
}

bool ScreenOverlay::IsEmpty()
{
    return Meshes().empty();
}

// Leaves the scissor off and no vertex array bound, but the viewport, the blend state and the
// program stay as set here. With no meshes it touches no graphics state at all.
void ScreenOverlay::Draw()
{
    if (Meshes().empty())
        return;
    const Drawing& drawing = Prepared();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    Gl::SetViewport({0, 0, width, height});
    // Blends by source alpha over what is there. Depth is neither tested nor written, so later
    // batches cover earlier ones, and triangles may wind either way.
    Gl::SetState({.SourceBlend = 5, .DestinationBlend = 10, .DepthWrite = false, .DepthTest = false, .TwoSided = true});
    Gl::SetMirrored(false);
    Gl::UseProgram(drawing.Program);
    glUniform2f(drawing.ScreenSize, width, height);
    Gl::BindVertexArray(drawing.Array);
    // The sampler uniform is never set and so reads unit 0, which must be the active one when the
    // batches bind their textures.
    glActiveTexture(GL_TEXTURE0);
    for (const Mesh& mesh : Meshes()) {
        // Needed for the upload, as binding the vertex array does not bring this buffer back.
        glBindBuffer(GL_ARRAY_BUFFER, drawing.Vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(Vertex)),
                     mesh.Vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint16_t)),
                     mesh.Indices.data(), GL_STREAM_DRAW);
        for (const Batch& batch : mesh.Batches) {
            // The scissor counts from the bottom left.
            Gl::SetScissor(Rect{batch.Clip.X, height - batch.Clip.YMax(), batch.Clip.Width, batch.Clip.Height});
            glBindTexture(GL_TEXTURE_2D, batch.Texture);
            // GL takes the start as an offset in bytes: a FirstIndex of 6 becomes 12.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.IndexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(batch.FirstIndex) * sizeof(std::uint16_t)));
            ++Gl::Counts().DrawCalls;
            Gl::Counts().Triangles += static_cast<int>(batch.IndexCount / 3);
        }
    }
    // Otherwise the last batch's rectangle would cut whatever is drawn next.
    Gl::SetScissor(std::nullopt);
    Gl::BindVertexArray(0);
}
