/*
 * Holds the values that a shader is drawn with and loads them from XML. A vector is looked up in
 * the material's own values, then in the shader's defaults, then falls back to a constant. The
 * scale and offset of a texture share one vector, stored under an id derived from the texture's,
 * so each setter has to carry the other half along.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/AssetSource.h"
#include "engine/resources/XmlForm.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"

#include <algorithm>

// The shader is kept as a bare pointer and may be null, which GetVector allows for.
Material::Material(const Shader* shader) : _shader(shader) {}

Material::Material(std::string_view shaderName) : Material(&Shader::Get(shaderName)) {}

// The copy shares the shader but has its own values and keywords, so changing one leaves the other
// alone. A new field that belongs to a material's state has to be copied here too.
Handle<Material> Material::Copy() const
{
    const Handle<Material> copy = NewThing<Material>(_shader);
    copy->SetName(Name());
    copy->_values = _values;
    copy->_keywords = _keywords;
    copy->_renderQueue = _renderQueue;
    return copy;
}

Color Material::GetColor(PropertyId id) const
{
    const auto [r, g, b, a] = GetVector(id);
    return {r, g, b, a};
}

Vector4 Material::GetVector(PropertyId id) const
{
    if (const Vector4* value = _values.FindVector(id))
        return *value;
    if (const Shader::Property* property = _shader ? _shader->FindProperty(id) : nullptr)
        return property->Default;
    // A main colour that nobody set is all ones, so multiplying by it changes nothing; any other
    // unknown property is zero.
    return id == PropertyId::MainColor() ? Vector4::One : Vector4::Zero;
}

// Unlike GetVector, this does not ask the shader for a default: an unset texture has scale 1, 1 in
// X and Y and offset 0, 0 in Z and W.
Vector4 Material::ScaleOffset(PropertyId texture) const
{
    const Vector4* value = _values.FindVector(texture.ScaleOffset());
    return value ? *value : Vector4{1, 1, 0, 0};
}

Vector2 Material::GetTextureScale(PropertyId id) const
{
    return ScaleOffset(id).XYZ().XY();
}

Vector2 Material::GetTextureOffset(PropertyId id) const
{
    const Vector4 value = ScaleOffset(id);
    return {value.Z, value.W};
}

void Material::SetTextureScale(PropertyId id, Vector2 scale)
{
    // Read before writing, as SetVector replaces all four numbers and would lose the offset.
    const Vector2 offset = GetTextureOffset(id);
    SetVector(id.ScaleOffset(), {scale.X, scale.Y, offset.X, offset.Y});
}

void Material::SetTextureOffset(PropertyId id, Vector2 offset)
{
    const Vector2 scale = GetTextureScale(id);
    SetVector(id.ScaleOffset(), {scale.X, scale.Y, offset.X, offset.Y});
}

void Material::SetKeyword(std::string_view keyword, bool enabled)
{
    // Removing first keeps a keyword from being listed twice when it is enabled again; it then
    // moves to the end.
    std::erase(_keywords, keyword);
    if (enabled)
        _keywords.emplace_back(keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return std::ranges::find(_keywords, keyword) != _keywords.end();
}

namespace {

void ReadTexture(Material& material, const XmlElement& element, AssetSource& source)
{
    const PropertyId id = element.AttributeOr("name", "_MainTex");
    const Handle<Texture2D> texture = source.Require<Texture2D>(element.RequiredAttribute("source"));
    // The wrap mode is set on the texture, not on the material, so whoever else holds the same
    // texture gets it too.
    if (element.HasAttribute("wrap"))
        texture->WrapMode = ParseEnum<TextureWrapMode>(element.RequiredAttribute("wrap"));
    material.SetTexture(id, texture);
    material.SetTextureScale(id, Vector2::Parse(element.AttributeOr("scale", "1, 1")));
    material.SetTextureOffset(id, Vector2::Parse(element.AttributeOr("offset", "0, 0")));
}

void ReadValue(Material& material, const XmlForm& form, const XmlElement& element, AssetSource& source)
{
    if (element.Name == "Texture")
        return form.Read(element, {"name", "source", "wrap", "scale", "offset"},
                         [&] { ReadTexture(material, element, source); });
    form.Read(element, {"name", "value"}, [&] {
        const std::string& name = element.RequiredAttribute("name");
        if (element.Name == "Color")
            material.SetColor(name, Color::Parse(element.RequiredAttribute("value")));
        else if (element.Name == "Float")
            material.SetFloat(name, ParseFloat(element.RequiredAttribute("value")));
        else if (element.Name == "Vector")
            material.SetVector(name, Vector4::Parse(element.RequiredAttribute("value")));
        else if (element.Name == "Keyword")
            material.SetKeyword(name, true);
        else
            form.Refuse(element);
    });
}

Handle<SceneThing> LoadMaterial(const AssetFile& file)
{
    const XmlForm form(AsText(file.Data), file.Path);
    const XmlElement& root = form.Root();
    const Ptr<Material> material = New<Material>();
    form.Read(root, {"name", "shader", "color", "queue"}, [&] {
        material->SetName(root.AttributeOr("name", file.Name));
        material->SetShader(&Shader::Get(root.AttributeOr("shader", "Diffuse")));
        material->SetRenderQueue(ParseInt(root.AttributeOr("queue", "-1")));
        if (root.HasAttribute("color"))
            material->SetMainColor(Color::Parse(root.RequiredAttribute("color")));
    });
    for (const XmlElement& element : root.Children)
        ReadValue(*material, form, element, file.Source);
    // Comes after all the reading, so an exception from a malformed file leaves before a
    // half-filled material is handed over.
    SceneThing::Adopt(material);
    return material;
}

const AssetLoader materialLoader = AssetLoader::For<Material>({".material"}, &LoadMaterial);

}

DESCRIBE(Material)
{
    Base<SceneThing>();
}
