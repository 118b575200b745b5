/*
 * Turns the driver-relevant state of a draw into a line of text, and turns such a line back into a
 * tiny draw. While drawing goes on, the texture notes fill a table by unit, and the draw note
 * joins that table with the program, the state cached in Gl and the bound target into one entry of
 * a set. Prepare takes the line apart in the same order, so the format in NoteDraw and the parsing
 * in Prepare and its helpers must change together. What Prepare builds is kept between calls until
 * FinishPreparing, which should follow the last line.
 */
#include "engine/render/gl/DrawStates.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/MeshBuffers.h"
#include "engine/render/gl/Program.h"
#include "engine/render/gl/Surface.h"
#include "runtime/Error.h"
#include "runtime/text/Strings.h"

#include <charconv>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <vector>

namespace {

/// The side of the small targets and textures that states are prepared with.
constexpr int Side = 4;
/// A side that is no power of two, for the textures whose sampling differs by it; blocks of four fit it.
constexpr int UnevenSide = 12;

bool recording = false;
std::set<std::string>& Recorded()
{
    // Allocated and never freed, so it can still be used while other statics are destroyed at
    // exit.
    static std::set<std::string>& recorded = *new std::set<std::string>;
    return recorded;
}

/// By texture unit, what Texture::Bind noted last.
std::vector<std::string>& BoundTextures()
{
    static std::vector<std::string>& bound = *new std::vector<std::string>;
    return bound;
}
/// Whether the next draw samples a texture of the driver's own, which a program reads by a sampler of its source.
bool unnamedBound = false;

GLint AttachmentValue(GLenum attachment, GLenum name)
{
    // Stays 0 when the query fails, so a missing attachment reads as having no alpha.
    GLint value = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, name, &value);
    return value;
}

/// "window", or whether the target has alpha and depth, and its samples.
std::string Target()
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // Framebuffer 0 has no GL_COLOR_ATTACHMENT0 to ask about, so it is told apart before the
    // attachment queries.
    if (bound == 0)
        return "window";
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const bool depth = AttachmentValue(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) != GL_NONE;
    const bool alpha = AttachmentValue(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) > 0;
    // The order is the one BindTarget reads: "1 1 4" has alpha, depth and four samples. A target
    // without multisampling reports 0 samples, written as 1.
    return fmt::format("{} {} {}", int(alpha), int(depth), std::max(samples, 1));
}

int Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that doesn't belong, so "12x" is refused by the end
    // check; empty and overflowing text is refused by the error code.
    if (error != std::errc() || end != text.data() + text.size())
        throw ArgumentError("\"{}\" is no number", text);
    return value;
}

std::vector<int> Numbers(std::string_view text, std::size_t count)
{
    std::vector<int> numbers;
    for (const std::string& part : Strings::Split(text, ' ', Strings::Empty::Remove))
        numbers.push_back(Number(part));
    if (numbers.size() != count)
        throw ArgumentError("\"{}\" should hold {} numbers", text, count);
    return numbers;
}

/// What Prepare keeps from one state to the next: the states of a screen share most of these.
struct Kept {
    // Keyed by the target's text. "window" gets no entry, since BindTarget returns before the
    // lookup.
    std::map<std::string, std::unique_ptr<Surface>> Targets;
    std::map<int, std::unique_ptr<MeshBuffers>> Meshes;
    std::map<std::string, Handle<Texture>> Textures;
};

std::unique_ptr<Kept>& Keeping()
{
    static std::unique_ptr<Kept>& kept = *new std::unique_ptr<Kept>;
    return kept;
}

void BindTarget(Kept& kept, std::string_view target)
{
    if (target == "window") {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // No Surface is bound on this path, so the flag and the viewport that an earlier target
        // left must be replaced here.
        Gl::IsMultisampled() = false;
        Gl::SetViewport({0, 0, Side, Side});
        return;
    }
    const std::vector<int> parts = Numbers(target, 3);
    // The lookup adds an empty entry for a new key; should construction throw, the entry stays
    // empty and the next call tries again.
    std::unique_ptr<Surface>& surface = kept.Targets[std::string(target)];
    if (!surface)
        surface = std::make_unique<Surface>(Side, Side, parts[0] != 0, parts[1] != 0, parts[2]);
    surface->BindForDrawing(parts[2] > 1, false);
}

MeshBuffers& FindMesh(Kept& kept, std::string_view layout)
{
    // Reverses NoteDraw, which writes "quads" for QuadLayout and the plain number for other
    // layouts.
    const int channels = layout == "quads" ? MeshBuffers::QuadLayout : Number(layout);
    std::unique_ptr<MeshBuffers>& mesh = kept.Meshes[channels];
    if (!mesh) {
        mesh = std::make_unique<MeshBuffers>();
        mesh->UploadLayout(channels);
    }
    return *mesh;
}

/// `format:mips:wide power of two:high power of two:wrap:filter:anisotropy`, as Texture::Bind describes it.
Handle<Texture> MakeTexture(std::string_view description)
{
    const std::vector<std::string> parts = Strings::Split(description, ':');
    if (parts.size() != 7)
        throw ArgumentError("\"{}\" is no texture", description);
    const bool mips = Number(parts[1]) != 0;
    // Only whether a side was a power of two is recorded, so "1" becomes 4 and "0" becomes 12.
    const int width = Number(parts[2]) != 0 ? Side : UnevenSide;
    const int height = Number(parts[3]) != 0 ? Side : UnevenSide;
    Handle<Texture> texture;
    if (parts[0] == "RGBA8") {
        texture = NewThing<Texture2D>(width, height, TextureFormat::RGBA32, mips);
    } else if (parts[0] == "RGB8") {
        texture = NewThing<RenderTexture>(width, height, 0, RenderTextureFormat::RGB565);
    } else {
        const auto format = ParseEnum<TextureFormat>(parts[0]);
        // With blocks of 16 bytes, levels of 12, 6, 3 and 1 take 9 + 4 + 1 + 1 blocks, 240 of the
        // 576 bytes given.
        const Handle<Texture2D> blocks = NewThing<Texture2D>(width, height, format, mips);
        // Zero blocks of every level; what is left over is accepted.
        blocks->LoadRawTextureData(std::vector<std::uint8_t>(std::size_t(UnevenSide) * UnevenSide * 4));
        texture = blocks;
    }
    texture->WrapMode = ParseEnum<TextureWrapMode>(parts[4]);
    texture->Filter = ParseEnum<FilterMode>(parts[5]);
    texture->AnisoLevel = Number(parts[6]);
    return texture;
}

Texture& FindTexture(Kept& kept, const std::string& description)
{
    Handle<Texture>& texture = kept.Textures[description];
    if (!texture)
        texture = MakeTexture(description);
    return *texture;
}

}

void DrawStates::SetRecording(bool on)
{
    recording = on;
}

bool DrawStates::IsRecording()
{
    return recording;
}

// Leaves the recording flag and the notes by unit alone: a texture still bound counts for later
// draws.
std::set<std::string> DrawStates::TakeRecorded()
{
    return std::exchange(Recorded(), {});
}

void DrawStates::NoteTexture(int unit, std::string description)
{
    std::vector<std::string>& bound = BoundTextures();
    // Units skipped on the way hold empty descriptions until something is noted for them.
    if (std::size_t(unit) >= bound.size())
        bound.resize(unit + 1);
    bound[unit] = std::move(description);
}

// The unit doesn't matter, because one such texture drops the whole draw.
void DrawStates::NoteUnnamedTexture(int)
{
    unnamedBound = true;
}

void DrawStates::NoteDraw(const MeshBuffers& buffers)
{
    // The screen's own passes sample its pictures: the splash's frames and its softening have the driver compile
    // those.
    const Program* program = Program::InUse();
    // The exchange stands first so that the mark is cleared by this draw whichever condition ends
    // it; otherwise it would drop a later one. A program that isn't the one current in the context
    // would put the wrong shader in the line.
    if (std::exchange(unnamedBound, false) || !program || program->Name() != Gl::CurrentProgram())
        return;
    std::vector<std::string> textures;
    for (int unit = 0; unit < program->SamplerCount(); ++unit) {
        const std::vector<std::string>& bound = BoundTextures();
        // A sampler without a note would leave the line a texture short, which Prepare refuses.
        if (std::size_t(unit) >= bound.size())
            return;
        textures.push_back(bound[unit]);
    }
    const Shader::State& state = Gl::CurrentState();
    const int layout = buffers.Layout();
    Recorded().insert(fmt::format(
        "{}|{}|{} {} {} {} {}|{} {} {}|{}|{}|{}", program->ShaderName(), program->Features(), state.SourceBlend,
        state.DestinationBlend, int(state.DepthWrite), int(state.DepthTest), int(state.TwoSided),
        int(Gl::HasAlphaToCoverage()), int(Gl::IsMirrored()), int(Gl::IsScissored()), Target(),
        layout == MeshBuffers::QuadLayout ? std::string("quads") : std::to_string(layout), fmt::join(textures, ",")));
}

void DrawStates::Prepare(std::string_view line)
{
    const std::vector<std::string> parts = Strings::Split(line, '|');
    if (parts.size() != 7)
        throw ArgumentError("\"{}\" is no draw state", line);
    std::unique_ptr<Kept>& kept = Keeping();
    if (!kept)
        kept = std::make_unique<Kept>();

    // Source and destination are the shader's blend codes, not GL's: "1 0 1 1 0" is no blending,
    // depth written and tested, back faces culled.
    const std::vector<int> blend = Numbers(parts[2], 5);
    const std::vector<int> flags = Numbers(parts[3], 3);
    Program& program = Shader::Get(parts[0]).Variant(unsigned(Number(parts[1])));
    MeshBuffers& mesh = FindMesh(*kept, parts[5]);
    std::vector<Texture*> textures;
    // A program without samplers records an empty last field, which has to give no textures rather
    // than one without a description.
    for (const std::string& description : Strings::Split(parts[6], ',', Strings::Empty::Remove))
        textures.push_back(&FindTexture(*kept, description));
    if (std::ssize(textures) != program.SamplerCount())
        throw ArgumentError("\"{}\" binds {} textures where its program samples {}", line, textures.size(),
                            program.SamplerCount());

    // A new target clears itself, with states of its own.
    BindTarget(*kept, parts[4]);
    Gl::SetState({.SourceBlend = blend[0],
                  .DestinationBlend = blend[1],
                  .DepthWrite = blend[2] != 0,
                  .DepthTest = blend[3] != 0,
                  .TwoSided = blend[4] != 0});
    Gl::SetAlphaToCoverage(flags[0] != 0);
    Gl::SetMirrored(flags[1] != 0);
    // The line tells only whether a scissor was on, so any small rectangle serves.
    Gl::SetScissor(flags[2] != 0 ? std::optional<Rect>(Rect{0, 0, 1, 1}) : std::nullopt);
    program.Use();
    program.SetView(ViewConstants::Flat());
    program.SetModel(Matrix4::Identity);
    // Units count up from 0 in the order NoteDraw listed them.
    for (int unit = 0; Texture * texture : textures)
        texture->Bind(unit++);
    // Not counted among the frame's draws.
    const DrawStats counted = Gl::Counts();
    mesh.Draw(MeshBuffers::Range{0, 6});
    Gl::Counts() = counted;
}

void DrawStates::FinishPreparing()
{
    std::unique_ptr<Kept>& kept = Keeping();
    if (!kept)
        return;
    // Textures are destroyed explicitly before their handles go; the surfaces and meshes go with
    // their owner. A later Prepare starts a new set.
    for (const auto& [description, texture] : kept->Textures)
        Destroy(texture);
    kept.reset();
}
