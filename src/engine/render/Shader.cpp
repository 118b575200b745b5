/*
 * Reads the shader declarations from shaders.xml on first use and hands out pointers to the
 * resulting entries. Each entry carries its draw state, its properties and its assembled source,
 * from which Variant builds one program for each set of features asked for. The library is never
 * changed or freed after loading; only the programs cached inside its shaders are added later.
 */
#include "engine/render/Shader.h"

#include "engine/math/Color.h"
#include "engine/render/gl/Program.h"
#include "engine/resources/Resources.h"
#include "engine/resources/XmlForm.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace {

using Library = std::map<std::string, Shader, std::less<>>;

std::string ReadShaderFile(std::string_view name)
{
    return std::string(AsText(Resources::ReadFile(fmt::format("shaders/{}", name))));
}

// Gives the source factor first, then the destination factor. A name not in the table throws
// FormatError.
std::pair<int, int> BlendFactors(std::string_view name)
{
    static const std::map<std::string_view, std::pair<int, int>> modes = {
        {"Off", {1, 0}}, {"Alpha", {5, 10}}, {"Premultiplied", {1, 10}}, {"Additive", {5, 1}}};
    if (!modes.contains(name))
        throw FormatError("Unknown blend mode \"{}\"", name);
    return modes.at(name);
}

// A Float keeps its number in the first component and leaves the others 0. Color and Texture both
// parse a colour, white when none is given.
Shader::Property ReadProperty(const XmlForm& form, const XmlElement& element)
{
    const std::string& name = element.RequiredAttribute("name");
    if (element.Name == "Float")
        return {name, false, {XmlForm::Number(element, "default", 0), 0, 0, 0}};
    if (element.Name != "Color" && element.Name != "Texture")
        form.Refuse(element);
    return {name, element.Name == "Texture", Color::Parse(element.AttributeOr("default", "#FFFFFF")).ToVector()};
}

void ReadShader(Shader& shader, const XmlForm& form, const XmlElement& element)
{
    shader.RenderType = element.AttributeOr("type");
    shader.Queue = ParseInt(element.AttributeOr("queue", "2000"));
    Shader::State& state = shader.Defaults;
    std::tie(state.SourceBlend, state.DestinationBlend) = BlendFactors(element.AttributeOr("blend", "Off"));
    state.DepthWrite = XmlForm::Flag(element, "depthWrite", true);
    state.DepthTest = XmlForm::Flag(element, "depthTest", true);
    state.TwoSided = XmlForm::Flag(element, "twoSided", false);
    shader.Cutout = XmlForm::Flag(element, "cutout", false);
    shader.PlainAlpha = XmlForm::Flag(element, "plainAlpha", false);
    // Goes by the file name alone, so another source never gets this flag, however it samples.
    shader.SamplesAtUv = element.RequiredAttribute("source") == "Surface.glsl";
    // The macros come before both files so that either can test them. A list of "A B" gives two
    // #define lines.
    for (const std::string& macro : Strings::Split(element.AttributeOr("define"), ' ', Strings::Empty::Remove))
        shader.Source += fmt::format("#define {}\n", macro);
    // The #line directive restarts the count, so the driver's messages give lines of the shader's
    // own file rather than of the joined text. Common.glsl has to end with a newline, since a
    // directive must begin its line.
    shader.Source += ReadShaderFile("Common.glsl") + "#line 1\n" + ReadShaderFile(element.RequiredAttribute("source"));
    for (const XmlElement& child : element.Children)
        form.Read(child, {"name", "default"}, [&] { shader.Properties.push_back(ReadProperty(form, child)); });
}

Library LoadLibrary()
{
    const XmlForm form(ReadShaderFile("shaders.xml"), "shaders/shaders.xml");
    Library library;
    for (const XmlElement& element : form.Root().Children) {
        form.Read(element,
                  {"names", "source", "define", "type", "queue", "blend", "depthWrite", "depthTest", "twoSided",
                   "cutout", "plainAlpha"},
                  [&] {
                      // One element can declare several shaders: "A, B" makes A and B, each read
                      // separately and so with its own properties and programs.
                      for (const std::string& listed : Strings::Split(element.RequiredAttribute("names"), ',')) {
                          const std::string name = Strings::Trim(listed);
                          // Filled in place in the map, since a shader holds unique pointers and
                          // cannot be copied.
                          library[name].Name = name;
                          ReadShader(library[name], form, element);
                      }
                  });
    }
    return library;
}

const Library& TheLibrary()
{
    // Never deleted, so pointers to shaders hold even during static destruction. If loading
    // throws, the next call loads again.
    static const Library& library = *new Library(LoadLibrary());
    return library;
}

}

// Defined here, where Program is a complete type; the header only declares it, and the unique
// pointers in _variants need the whole type to delete one.
Shader::Shader() = default;
Shader::~Shader() = default;

const Shader* Shader::Find(std::string_view name)
{
    const auto entry = TheLibrary().find(name);
    return entry == TheLibrary().end() ? nullptr : &entry->second;
}

const Shader& Shader::Get(std::string_view name)
{
    if (const Shader* shader = Find(name))
        return *shader;
    throw KeyError("There is no shader \"{}\"", name);
}

// In order of name, as the map keeps them.
std::vector<const Shader*> Shader::All()
{
    std::vector<const Shader*> shaders;
    for (const auto& [name, shader] : TheLibrary())
        shaders.push_back(&shader);
    return shaders;
}

const Shader::Property* Shader::FindProperty(PropertyId id) const
{
    const auto property = std::ranges::find(Properties, id, &Property::Id);
    return property == Properties.end() ? nullptr : &*property;
}

Program& Shader::Variant(unsigned features) const
{
    // Creates an empty entry for a new set of features. If building the program throws, the entry
    // stays null and the next call tries again.
    std::unique_ptr<Program>& program = _variants[features];
    if (!program)
        program = std::make_unique<Program>(*this, features);
    return *program;
}
