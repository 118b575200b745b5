#pragma once

#include "assets/vorn/XMLParser.h"

namespace Vessa::Vorn {

class MaterialCustomizer;

/// How an item of the catalogue is shown.
namespace AssetType {
inline constexpr std::string_view Vorn = "vorn";
inline constexpr std::string_view Json = "json";
inline constexpr std::string_view AllTypes[] = {Vorn, Json};
} // namespace AssetType

/// The definition of a package: where it attaches, how it lifts its wearer and which materials it changes.
class AssetXMLParser : public XMLParser {
public:
    AssetXMLParser();

    std::string DisplayObject;
    std::string ParentNode; ///< The bone to attach to.
    std::string Layer;
    bool HasHeelHeight = false;
    float HeelHeight = 0;
    bool HasShoeHeight = false;
    float ShoeHeight = 0;
    float ToeOffset = 0;
    bool SmoothTangents = false;
    Ptr<Vorn::MaterialCustomizer> MaterialCustomizer;
    std::vector<std::string> TextureMaterial; ///< The material of each `Tex` element.

protected:
    void StartElement(const std::string& name, const XmlNode::AttributeMap& attributes) override;

private:
    void ReadRoot(const XmlNode::AttributeMap& attributes);
    void ReadBlendLayer(const XmlNode::AttributeMap& attributes);
    void ReadTex(const std::string& material, const std::string& field, const std::string& value);

    bool _skipRest = false;
};

} // namespace Vessa::Vorn
