/*
 * Reads the theme file once, on the first call of Get, and keeps fonts, sizes and styles in maps,
 * while colours are registered by name with Color. ColorOf and SizeOf go through Get first, so
 * callers need no setup.
 */
#include "kits/widgets/Theme.h"

#include "engine/resources/Resources.h"
#include "kits/widgets/text/Font.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Ui {
namespace {

constexpr std::string_view ThemeFile = "ui/theme.xml";

} // namespace

Theme::Theme()
{
    const XmlElement theme = XmlElement::Parse(AsText(Resources::ReadFile(ThemeFile)), ThemeFile);
    for (const XmlElement& entry : theme.Children) {
        const std::string& name = entry.RequiredAttribute("name");
        // A colour's value goes through the same Color::Parse that ColorOf uses, so it can name a
        // colour defined above it.
        if (entry.Name == "Font")
            AddFont(name, entry);
        else if (entry.Name == "Color")
            Color::DefineName(name, Color::Parse(entry.RequiredAttribute("value")));
        else if (entry.Name == "Size")
            _sizes[name] = ParseFloat(entry.RequiredAttribute("value"));
        else if (entry.Name != "Style" || !_styles.emplace(name, entry).second)
            throw FormatError("{}:{}: an unknown element, or a second style \"{}\"", ThemeFile, entry.Line, name);
    }
    // Done after the loop, so the order of the fonts in the file does not matter. The pointer is
    // borrowed from the map, and `at` throws if either font is absent.
    _fonts.at("text")->Fallback = _fonts.at("fallback").get();
}

// Defined here, where Font is complete, as the unique_ptr members require.
Theme::~Theme() = default;

void Theme::AddFont(const std::string& name, const XmlElement& entry)
{
    Font& font = *(_fonts[name] = std::make_unique<Font>(entry.RequiredAttribute("file")));
    for (const XmlElement& spacing : entry.Children) {
        // Another element yields an empty string and so ends in the same error as a wrong length.
        const std::u32string character =
            spacing.Name == "Spacing" ? Strings::ToCodePoints(spacing.RequiredAttribute("character")) : U"";
        if (character.size() != 1)
            throw FormatError("{}:{}: a font holds only spacings of one character each", ThemeFile, spacing.Line);
        font.Respace(character.front(), ParseFloat(spacing.AttributeOr("left", "0")),
                     ParseFloat(spacing.AttributeOr("right", "0")));
    }
}

const Theme& Theme::Get()
{
    // Built once, even with several threads. The constructor must not reach Get, ColorOf or
    // SizeOf, which would enter this initialisation again.
    static const Theme theme;
    return theme;
}

Color Theme::ColorOf(std::string_view name)
{
    // Called for its effect alone: it makes sure that the colour names are defined.
    Get();
    return Color::Parse(name);
}

float Theme::SizeOf(std::string_view name)
{
    const auto size = Get()._sizes.find(name);
    return size != Get()._sizes.end() ? size->second : ParseFloat(name);
}

const XmlElement* Theme::FindStyle(std::string_view name) const
{
    const auto style = _styles.find(name);
    return style != _styles.end() ? &style->second : nullptr;
}

} // namespace Ui
