#pragma once

#include "engine/math/Color.h"
#include "runtime/formats/Xml.h"

#include <map>
#include <memory>

namespace Ui {

class Font;

/// The colours, sizes, fonts and styles of content/ui/theme.xml, read on first
/// use. Unknown names throw.
class Theme {
public:
    static const Theme& Get();
    /// A colour of the theme ("rose"), or anything that Color::Parse reads.
    static Color ColorOf(std::string_view name);
    /// A size of the theme ("title"), or a number.
    static float SizeOf(std::string_view name);

    ~Theme();
    const Font& TextFont() const { return *_fonts.at("text"); }
    const Font& IconFont() const { return *_fonts.at("icons"); }
    /// Null when there is none.
    const XmlElement* FindStyle(std::string_view name) const;

private:
    Theme();
    void AddFont(const std::string& name, const XmlElement& entry);

    std::map<std::string, std::unique_ptr<Font>> _fonts;
    std::map<std::string, float, std::less<>> _sizes;
    std::map<std::string, XmlElement, std::less<>> _styles;
};

} // namespace Ui
