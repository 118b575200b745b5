/*
 * Takes in a package's definition one start tag at a time: the root element fills the fields for
 * attachment and lift, and later elements become items of the MaterialCustomizer. An element below
 * the root counts only with an mtl attribute, and Tex and Color also need field and value. The
 * first BlendLayer that has both mtl and fname ends the reading, so the order of elements in the
 * document matters.
 */
#include "assets/vorn/AssetXMLParser.h"

#include "assets/plix/FileNames.h"
#include "characters/materials/MaterialCustomizer.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {

using Plix::FileNames::GetPathWithoutImageExtension;

// Inside the class the plain name means the member, so the type has to be written with its
// namespace.
AssetXMLParser::AssetXMLParser() : MaterialCustomizer(New<Vorn::MaterialCustomizer>()) {}

void AssetXMLParser::StartElement(const std::string& name, const XmlNode::AttributeMap& attributes)
{
    if (IsParsingRootElement())
        return ReadRoot(attributes);
    if (_skipRest || !attributes.contains("mtl"))
        return;
    // A BlendLayer without fname falls through and, being neither Tex nor Color, adds nothing.
    if (name == "BlendLayer" && attributes.contains("fname"))
        return ReadBlendLayer(attributes);
    if (!attributes.contains("field") || !attributes.contains("value"))
        return;

    const std::string &material = attributes.at("mtl"), &field = attributes.at("field"),
                      &value = attributes.at("value");
    if (name == "Tex")
        ReadTex(material, field, value);
    else if (name == "Color")
        MaterialCustomizer->AddItem({.Operation = "Color",
                                     .MatName = material,
                                     .Type = "Color",
                                     .Target = field,
                                     .Parameter = "color",
                                     .Value = value,
                                     .ColorValue = Vorn::MaterialCustomizer::StringToColor(value)});
}

void AssetXMLParser::ReadRoot(const XmlNode::AttributeMap& attributes)
{
    DisplayObject = attributes.ValueOr("display");
    ParentNode = attributes.ValueOr("parentNode");
    Layer = attributes.ValueOr("layer");
    // The flags tell a height of 0 from no height: heel="0" gives true and 0, while a missing or
    // unreadable value gives false and 0.
    const auto heel = TryParseFloat(attributes.ValueOr("heel")), shoe = TryParseFloat(attributes.ValueOr("shoe"));
    HasHeelHeight = heel.has_value();
    HeelHeight = heel.value_or(0);
    HasShoeHeight = shoe.has_value();
    ShoeHeight = shoe.value_or(0);
    ToeOffset = TryParseFloat(attributes.ValueOr("toeOffset")).value_or(0);
    SmoothTangents = TryParseInt(attributes.ValueOr("smoothTangents")).value_or(0) != 0;
}

void AssetXMLParser::ReadBlendLayer(const XmlNode::AttributeMap& attributes)
{
    MaterialCustomizer->AddItem({
        .Operation = "BlendLayer",
        .MatName = attributes.at("mtl"),
        .Type = "Texture",
        .Parameter = "filename",
        .Value = GetPathWithoutImageExtension(attributes.at("fname")),
        .UVTiling = Vorn::MaterialCustomizer::StringToVector2(attributes.ValueOr("ftiling", "1,1")),
        .UVOffset = Vorn::MaterialCustomizer::StringToVector2(attributes.ValueOr("foffset")),
        .UVRotDeg = TryParseFloat(attributes.ValueOr("frotdeg")).value_or(0),
    });
    // Nothing resets this, so one parser object serves one document.
    _skipRest = true;
}

void AssetXMLParser::ReadTex(const std::string& material, const std::string& field, const std::string& value)
{
    // Case does not matter, so a field named Diffuse_Bitmap counts; other fields add no item.
    if (!Strings::ContainsIgnoreCase(field, "_bitmap") && !Strings::ContainsIgnoreCase(field, "_mask"))
        return;
    MaterialCustomizer->AddItem({.Operation = "Tex",
                                 .MatName = material,
                                 .Type = "Texture",
                                 .Target = field,
                                 .Parameter = "filename",
                                 .Value = GetPathWithoutImageExtension(value)});
    // Filled only for accepted fields, once for each, so a material with two images stands here
    // twice.
    TextureMaterial.push_back(material);
}

} // namespace Vessa::Vorn
