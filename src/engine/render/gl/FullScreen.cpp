#include "engine/render/gl/FullScreen.h"

#include "engine/render/BatchRenderer.h"
#include "engine/render/gl/Appearance.h"
#include "engine/render/gl/DrawStates.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/MeshBuffers.h"
#include "engine/render/gl/Program.h"

#include <vector>

namespace {

/// Room for the areas of a whole screen in squares of 32 pixels up to 1920x1080, so that a frame that draws more of
/// them than the last allocates nothing.
constexpr std::size_t AreasAtOnce = 2048;

void DrawQuads(Program& program, MeshBuffers& quads, std::span<const BatchVertex> corners)
{
    quads.UploadQuads(corners);
    program.SetView(ViewConstants::Flat());
    program.SetModel(Matrix4::Identity);
    Gl::SetMirrored(false);
    quads.Draw(MeshBuffers::Range::OfQuads(0, corners.size() / 4));
}

void DrawQuad(Program& program, Color32 bottom = {255, 255, 255, 255}, Color32 top = {255, 255, 255, 255})
{
    static MeshBuffers& quad = *new MeshBuffers;
    const BatchVertex corners[] = {
        {{-1, -1}, {0, 0}, bottom}, {{-1, 1}, {0, 1}, top}, {{1, 1}, {1, 1}, top}, {{1, -1}, {1, 0}, bottom}};
    DrawQuads(program, quad, corners);
}

/// Pixel for pixel through a shader that fetches from a texture of the driver, in the areas that `corners` outline.
void DrawAreas(const Shader& shader, unsigned texture, std::span<const BatchVertex> corners)
{
    static MeshBuffers& quads = []() -> MeshBuffers& {
        MeshBuffers& made = *new MeshBuffers;
        made.UploadQuads(std::vector<BatchVertex>(4 * AreasAtOnce));
        return made;
    }();
    Program& program = Appearance{.UsedShader = &shader}.Apply();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (DrawStates::IsRecording())
        DrawStates::NoteUnnamedTexture(0);
    DrawQuads(program, quads, corners);
}

/// Pixel for pixel through a shader that fetches from a texture of the driver.
void DrawTexture(const Shader& shader, unsigned texture)
{
    Program& program = Appearance{.UsedShader = &shader}.Apply();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (DrawStates::IsRecording())
        DrawStates::NoteUnnamedTexture(0);
    DrawQuad(program);
}

const Shader& CopyShader()
{
    static const Shader& shader = Shader::Get("Hidden/Copy");
    return shader;
}

}

void FullScreen::Draw(Texture* source, const Material* material)
{
    const Shader* shader = material ? material->GetShader() : &CopyShader();
    if (!shader)
        return;
    const Appearance appearance{.UsedShader = shader, .MainTexture = source, .Base = material};
    Program& program = appearance.Apply();
    Shader::State state = appearance.State();
    state.DepthTest = false;
    Gl::SetState(state);
    DrawQuad(program);
}

void FullScreen::Copy(unsigned texture)
{
    static const Shader& shader = Shader::Get("Hidden/Fetch");
    DrawTexture(shader, texture);
}

namespace {

/// The quads that outline `areas`, in the space of the viewport, into `corners`.
void Outline(std::span<const Rect> areas, std::vector<BatchVertex>& corners)
{
    corners.clear();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float width = float(viewport[2]);
    const float height = float(viewport[3]);
    for (const Rect& area : areas) {
        const float left = (area.X - float(viewport[0])) / width * 2 - 1;
        const float right = (area.XMax() - float(viewport[0])) / width * 2 - 1;
        const float bottom = (area.Y - float(viewport[1])) / height * 2 - 1;
        const float top = (area.YMax() - float(viewport[1])) / height * 2 - 1;
        corners.insert(
            corners.end(),
            {{{left, bottom}, {0, 0}}, {{left, top}, {0, 1}}, {{right, top}, {1, 1}}, {{right, bottom}, {1, 0}}});
    }
}

}

void FullScreen::Smooth(unsigned texture, bool depths, std::span<const Rect> areas)
{
    static const Shader& shader = Shader::Get("Hidden/Smooth");
    static const Shader& edges = Shader::Get("Hidden/SmoothEdges");
    // The areas go to the driver as the quads of one draw a pass, not as one scissored draw each, which a software
    // driver takes in for less: one state a pass rather than one an area.
    static std::vector<BatchVertex>& corners = *new std::vector<BatchVertex>(4 * AreasAtOnce);
    Outline(areas, corners);
    const auto draw = [&](const Shader& pass) {
        if (areas.empty())
            return DrawTexture(pass, texture);
        DrawAreas(pass, texture, corners);
    };
    if (!areas.empty())
        Gl::SetScissor({});
    if (depths) {
        // Every pixel drawn is marked, whatever the depths held: no clear before, and none after, where the next
        // clear of the depths can do it with its own.
        glDepthFunc(GL_ALWAYS);
        draw(edges);
        glDepthFunc(GL_LEQUAL);
    }
    draw(shader);
}

void FullScreen::Lay(unsigned texture, std::span<const Rect> areas)
{
    static const Shader& shader = Shader::Get("Hidden/Lay");
    static std::vector<BatchVertex>& corners = *new std::vector<BatchVertex>(4 * AreasAtOnce);
    if (areas.empty())
        return;
    Outline(areas, corners);
    Gl::SetScissor({});
    DrawAreas(shader, texture, corners);
}

void FullScreen::Gradient(Color bottom, Color top)
{
    DrawQuad(Appearance{.UsedShader = &CopyShader()}.Apply(), Color32::From(bottom), Color32::From(top));
}
