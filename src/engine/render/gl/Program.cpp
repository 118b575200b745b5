/*
 * Builds a program from a shader and a set of features, then feeds it uniforms while avoiding
 * calls that would change nothing. The features become macros ahead of the shader's source, which
 * is compiled once for each stage. The constructor looks up the uniforms that the linked program
 * really has and gives each sampler its texture unit. The setters write to whichever program the
 * driver has in use, so Use must come before them.
 */
#include "engine/render/gl/Program.h"

#include "engine/render/Lighting.h"
#include "engine/render/gl/Appearance.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/MeshBuffers.h"

#include <cstring>
#include <fmt/core.h>
#include <stdexcept>

namespace {

constexpr std::pair<Program::Feature, const char*> FeatureMacros[] = {
    {Program::Skinned, "SKINNED"}, {Program::FourBones, "FOUR_BONES"},    {Program::Blended, "BLENDED"},
    {Program::Cutout, "CUTOUT"},   {Program::Premultiply, "PREMULTIPLY"}, {Program::Coverage, "COVERAGE"},
    {Program::Faded, "FADED"},
};

constexpr std::pair<Gl::Attribute, const char*> AttributeNames[] = {
    {Gl::Position, "aPosition"}, {Gl::Normal, "aNormal"}, {Gl::Uv, "aUv"},           {Gl::Uv2, "aUv2"},
    {Gl::Tint, "aTint"},         {Gl::Bones, "aBones"},   {Gl::Weights, "aWeights"},
};

// Gives the shader the same names whether or not there is a texture. For a property `_Map`,
// SAMPLE_Map(uv) reads the texture when bound; otherwise it is the default colour as a constant,
// which costs no sampler and no fetch.
std::string DeclareTexture(const Shader::Property& texture, bool bound)
{
    const std::string& name = texture.Id.Name();
    const auto [r, g, b, a] = texture.Default;
    // The bias keeps faces and prints crisp where mip levels would soften them.
    if (bound)
        return fmt::format("#define HAS{0}\nuniform vec4 {0}_ST;\nuniform sampler2D {0};\n#define SAMPLE{0}(uv) "
                           "texture({0}, uv, -0.8)\n",
                           name);
    return fmt::format("const vec4 {0}_ST = vec4(1, 1, 0, 0);\n#define SAMPLE{0}(uv) vec4({1}, {2}, {3}, {4})\n", name,
                       r, g, b, a);
}

std::string Declarations(const Shader& shader, unsigned features)
{
    // The shader's name leads, so that a tool that looks at the driver's programs can tell which is which.
    std::string text = fmt::format("// {}\nprecision highp float;\nprecision highp sampler2D;\n#define MAX_BONES {}\n",
                                   shader.Name, MeshBuffers::MaxBones);
    for (const auto& [feature, macro] : FeatureMacros)
        if (features & feature)
            text += fmt::format("#define {}\n", macro);
    // Texture bits count textures only, in the order of the properties: the second texture has the
    // bit FirstTexture << 1, however many plain values stand between. Whoever puts `features`
    // together must count alike.
    unsigned textureBit = Program::FirstTexture;
    for (const Shader::Property& property : shader.Properties) {
        if (property.IsTexture) {
            text += DeclareTexture(property, features & textureBit);
            textureBit <<= 1;
        } else {
            text += fmt::format("#define HAS{0}\nuniform vec4 {0};\n", property.Id.Name());
        }
    }
    if (features & Program::Faded)
        text += fmt::format("uniform vec4 {};\n", PropertyId::Fade().Name());
    return text;
}

// The version has to be the very first line, so it is passed as a part of its own before the macro
// that picks the stage.
void AttachStage(GLuint program, GLenum stage, const std::string& source, const std::string& shaderName)
{
    const char* parts[] = {"#version 300 es\n", stage == GL_VERTEX_SHADER ? "#define VERTEX\n" : "#define FRAGMENT\n",
                           source.c_str()};
    const GLuint name = glCreateShader(stage);
    glShaderSource(name, std::size(parts), parts, nullptr);
    glCompileShader(name);
    GLint compiled = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    char message[2048] = "";
    glGetShaderInfoLog(name, sizeof message, nullptr, message);
    glAttachShader(program, name);
    // Only marks the shader for deletion; it lives as long as it is attached to the program. The
    // log has to be read before this.
    glDeleteShader(name);
    if (!compiled)
        throw std::runtime_error(fmt::format("The shader \"{}\" does not compile: {}", shaderName, message));
}

GLuint Link(const Shader& shader, unsigned features)
{
    Gl::Require();
    const std::string source = Declarations(shader, features) + shader.Source;
    const GLuint program = glCreateProgram();
    AttachStage(program, GL_VERTEX_SHADER, source, shader.Name);
    AttachStage(program, GL_FRAGMENT_SHADER, source, shader.Name);
    // Takes effect only at linking, so it must come before that. With fixed numbers, one vertex
    // array of MeshBuffers fits all programs.
    for (const auto& [attribute, name] : AttributeNames)
        glBindAttribLocation(program, attribute, name);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    // The log goes with the program, so it is read before the deletion.
    char message[2048] = "";
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    glDeleteProgram(program);
    throw std::runtime_error(fmt::format("The shader \"{}\" does not link: {}", shader.Name, message));
}

}

// Each call gets a new serial, from 1 up, even for equal values, so a view should be made once and
// shared by its draws. The order of the six vectors is the order of `uLight` in the shaders.
// Directions carry 0 as their fourth component and are turned by `rotation`.
ViewConstants ViewConstants::Lit(const Matrix4& viewProjection, Quaternion rotation)
{
    static unsigned serial = 0;
    const Lighting& light = Lighting::Current();
    return {++serial,
            viewProjection,
            {(light.Sky * light.Ambient).ToVector(), (light.Ground * light.Ambient).ToVector(), light.Key.ToVector(),
             Vector4::From(rotation * light.KeyDirection.Normalized(), 0), Vector4::From(rotation * Vector3::Back, 0),
             light.Shadow.ToVector()}};
}

namespace {

Program* inUse = nullptr;

}

// The lookups need the linked `_name`, which must therefore stay declared ahead of them. A uniform
// that the shader does not use gets location -1, and the driver ignores writes to that.
Program::Program(const Shader& shader, unsigned features)
    : _shaderName(shader.Name), _features(features), _name(Link(shader, features)),
      _viewProjection(glGetUniformLocation(_name, "uViewProjection")), _light(glGetUniformLocation(_name, "uLight")),
      _model(glGetUniformLocation(_name, "uModel")), _bones(glGetUniformLocation(_name, "uBones"))
{
    // glUniform1i below writes to the program in use.
    Use();
    for (const Shader::Property& property : shader.Properties) {
        if (!property.IsTexture) {
            AddUniform(property.Id, property.Default);
        } else if (const int sampler = glGetUniformLocation(_name, property.Id.Name().c_str()); sampler >= 0) {
            // A sampler's place in `_samplers` is its texture unit. Textures that the linker
            // dropped take none: if the first of two is unused, the second gets unit 0.
            glUniform1i(sampler, _samplers.size());
            _samplers.push_back(property.Id);
            AddUniform(property.Id.ScaleOffset(), {1, 1, 0, 0});
        }
    }
    if (features & Faded)
        AddUniform(PropertyId::Fade(), {1, 1, 1, 1});
}

void Program::AddUniform(PropertyId id, Vector4 fallback)
{
    // Current starts at zero because linking sets uniforms to zero, so the first comparison in
    // SetValues is already right.
    if (const int location = glGetUniformLocation(_name, id.Name().c_str()); location >= 0)
        _uniforms.push_back({id, location, fallback, Vector4::Zero});
}

void Program::Use()
{
    Gl::UseProgram(_name);
    inUse = this;
}

Program* Program::InUse()
{
    return inUse;
}

void Program::SetView(const ViewConstants& view)
{
    // Stores the new serial and compares the old one in a single step; a run of draws with one
    // view sends it once.
    if (std::exchange(_viewSerial, view.Serial) == view.Serial)
        return;
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, view.ViewProjection.Data());
    glUniform4fv(_light, view.Light.size(), &view.Light[0].X);
}

void Program::SetValues(const Appearance& appearance)
{
    for (Uniform& uniform : _uniforms) {
        const Vector4* given = appearance.FindVector(uniform.Id);
        const Vector4& value = given ? *given : uniform.Default;
        // Compares bits, so a NaN equals itself and is not sent again at each draw. This holds
        // only while nothing else writes these uniforms.
        if (std::memcmp(&value, &uniform.Current, sizeof value) != 0) {
            uniform.Current = value;
            glUniform4fv(uniform.Location, 1, &value.X);
        }
    }
    // Bound each time, since texture units belong to the context and another program may have
    // changed them. FindTexture must give a texture for every sampler here.
    for (int unit = 0; const PropertyId id : _samplers)
        appearance.FindTexture(id)->Bind(unit++);
}

void Program::SetModel(const Matrix4& model)
{
    glUniformMatrix4fv(_model, 1, GL_FALSE, model.Data());
}

// `rows` must not be empty, as its first element is read; its size counts vectors, not bones.
void Program::SetBones(std::span<const Vector4> rows)
{
    glUniform4fv(_bones, rows.size(), &rows[0].X);
}
