#include "engine/render/gl/FullScreen.h"

#include "engine/render/BatchRenderer.h"
#include "engine/render/gl/Appearance.h"
#include "engine/render/gl/DrawStates.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/MeshBuffers.h"
#include "engine/render/gl/Program.h"

namespace {

void DrawQuad(Program& program, Color32 bottom = {255, 255, 255, 255}, Color32 top = {255, 255, 255, 255})
{
    static MeshBuffers& quad = *new MeshBuffers;
    const BatchVertex corners[] = {
        {{-1, -1}, {0, 0}, bottom}, {{-1, 1}, {0, 1}, top}, {{1, 1}, {1, 1}, top}, {{1, -1}, {1, 0}, bottom}};
    quad.UploadQuads(corners);
    program.SetView(ViewConstants::Flat());
    program.SetModel(Matrix4::Identity);
    Gl::SetMirrored(false);
    quad.Draw(MeshBuffers::Range::OfQuads(0, 1));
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

void FullScreen::Smooth(unsigned texture, bool depths, std::span<const Rect> areas)
{
    static const Shader& shader = Shader::Get("Hidden/Smooth");
    static const Shader& edges = Shader::Get("Hidden/SmoothEdges");
    const auto draw = [&](const Shader& pass) {
        if (areas.empty())
            return DrawTexture(pass, texture);
        for (const Rect& area : areas) {
            Gl::SetScissor(area);
            DrawTexture(pass, texture);
        }
        Gl::SetScissor({});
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

void FullScreen::Gradient(Color bottom, Color top)
{
    DrawQuad(Appearance{.UsedShader = &CopyShader()}.Apply(), Color32::From(bottom), Color32::From(top));
}
