/*
 * Resolves a sprite name to a drawing, an icon or a shape, and draws the first two into square
 * bitmaps. FindArtwork has Load resolve a name and keeps the answer. Load asks the list first,
 * which may give a shape or another name, then the SVG files, then the icon font.
 */
#include "kits/widgets/drawing/SpriteLibrary.h"

#include "engine/resources/Resources.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/drawing/Rasterisers.h"
#include "kits/widgets/text/Font.h"
#include "runtime/Numbers.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr std::string_view ListFile = "ui/sprites.xml";

const XmlElement* FindListed(std::string_view name)
{
    static const XmlElement list = XmlElement::Parse(AsText(Resources::ReadFile(ListFile)), ListFile);
    const XmlElement* family = nullptr;
    for (const XmlElement& entry : list.Children) {
        const std::string_view listed = entry.RequiredAttribute("name");
        if (listed == name)
            return &entry;
        // An exact name wins wherever it stands; among the families that match, the last one
        // listed does.
        if (listed.ends_with('*') && name.starts_with(listed.substr(0, listed.size() - 1)))
            family = &entry;
    }
    return family;
}

Artwork ShapeOf(const XmlElement& entry)
{
    const XmlElement* style = Theme::Get().FindStyle(entry.RequiredAttribute("shape"));
    if (!style)
        throw KeyError("{}:{}: unknown style", ListFile, entry.Line);
    Artwork artwork;
    artwork.Shape = Shape{.Filled = true, .Radius = Theme::SizeOf(style->AttributeOr("radius", "0"))};
    if (entry.HasAttribute("color"))
        artwork.ShapeColor = Theme::ColorOf(entry.RequiredAttribute("color"));
    return artwork;
}

std::optional<Artwork> Load(std::string name)
{
    if (const XmlElement* entry = FindListed(name)) {
        if (entry->HasAttribute("shape"))
            return ShapeOf(*entry);
        // The new name is not looked up in the list again, so entries do not chain.
        name = entry->RequiredAttribute("is");
    }
    Artwork artwork;
    const std::string file = "ui/sprites/" + name + ".svg";
    if (name.find('/') == name.npos && Resources::FileExists(file))
        artwork.Svg = AsText(Resources::ReadFile(file));
    else if (artwork.Icon = Theme::Get().IconFont().GlyphNamed(name); artwork.Icon == 0)
        return std::nullopt;
    return artwork;
}

} // namespace

Bitmap Artwork::Draw(int side) const
{
    if (!Svg.empty())
        return RasteriseSvg(Svg, side);

    const Font& font = Theme::Get().IconFont();
    const auto size = static_cast<float>(side);
    const Bitmap glyph = font.Rasterise(Icon, {.Size = size, .Hinted = false});
    // Brings the font's middle to half the height: for a side of 32, a middle of 0.375 gives a
    // baseline of 4.
    const int baseline = RoundAway(size * (0.5f - font.Middle()));
    Bitmap square(side, side);
    // Pixels that would fall outside the square land on its border instead, where the last one
    // written stays.
    for (int y = 0; y < glyph.Height; ++y) {
        for (int x = 0; x < glyph.Width; ++x)
            square.At(std::clamp(glyph.Left + x, 0, side - 1), std::clamp(baseline + glyph.Bottom + y, 0, side - 1)) =
                glyph.At(x, y);
    }
    return square;
}

const Artwork* FindArtwork(const std::string& name)
{
    // Map nodes do not move, so returned pointers hold while other names are added. A miss is kept
    // as well, but a Load that throws leaves no entry and is tried again.
    static std::map<std::string, std::optional<Artwork>> known;
    auto found = known.find(name);
    if (found == known.end())
        found = known.emplace(name, Load(name)).first;
    return found->second ? &*found->second : nullptr;
}

} // namespace Ui
