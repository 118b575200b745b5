#pragma once

#include "artbuild/frame/Plan.h"
#include "runtime/formats/Xml.h"

namespace Art {

/// The drawings of content/art/pictures: SVG in which $1, $2 and so on stand for whatever the caller gives, and with
/// three more elements. <icon name> is a glyph of the icon font or a sprite of the screens, 24 units wide;
/// <drawing name> is the content of another drawing; <repeat count transform> applies its transform once more
/// to each copy. Any thread may draw.
class Sketchbook {
public:
    explicit Sketchbook(const Plan& plan);

    /// At the drawing's own width and height.
    Image Draw(const std::string& name, const std::vector<std::string>& arguments = {}) const;
    /// The drawing as plain SVG, with the arguments filled in and the three elements of its own replaced, for the
    /// screens to draw at any size.
    std::string Svg(const std::string& name, const std::vector<std::string>& arguments = {}) const;
    bool Has(const std::string& name) const { return _drawings.contains(name); }

private:
    XmlElement Expanded(const std::string& name, const std::vector<std::string>& arguments) const;
    void Expand(XmlElement& element) const;
    XmlElement Icon(const std::string& name) const;
    const XmlElement& Find(const std::string& name) const;

    std::map<std::string, XmlElement> _drawings;
    std::string _spriteFolder;
};

/// Blends a picture onto another, with its lower left corner at (x, y).
void Overlay(Image& ground, const Image& picture, int x, int y);

} // namespace Art
