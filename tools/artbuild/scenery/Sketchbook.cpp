/*
 * Turns the XML drawings of the art folder into images or plain SVG. The constructor loads them
 * all, and afterwards they are only read. Expanded works on a copy: it fills in the arguments,
 * replaces the elements that SVG does not know, and fills in again. Svg serialises that result,
 * while Draw passes it through librsvg and cairo, one thread at a time. Overlay is separate and
 * blends finished images.
 */
#include "artbuild/scenery/Sketchbook.h"

#include "runtime/Error.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <ft2build.h>
#include <librsvg/rsvg.h>
#include <mutex>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace Art {
namespace {

constexpr const char* IconFont =
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
// Glyphs are scaled to this side and sprites are given it as width and height, so that either can
// stand in for the other.
constexpr float IconSide = 24;

template <class... Points> int AddStep(void* path, char command, Points... points)
{
    std::string& text = *static_cast<std::string*>(path);
    text += command;
    ((text += fmt::format("{} {} ", points->x, points->y)), ...);
    // Zero tells FreeType to go on with the outline; anything else would stop it.
    return 0;
}

XmlElement Glyph(const std::string& name)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // This closes the face too, since FreeType discards a library's faces along with it.
    const ScopeExit close([&] { FT_Done_FreeType(library); });
    if (FT_Init_FreeType(&library) || FT_New_Face(library, IconFont, 0, &face))
        throw FileError("Cannot open {}", IconFont);
    // Index 0 is the font's "missing" glyph, so it means that the name is unknown. The outline is
    // loaded in font units, and the transform below does the scaling.
    const FT_UInt index = FT_Get_Name_Index(face, name.c_str());
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE))
        throw KeyError("There is no icon {}", name);

    using Point = const FT_Vector*;
    const FT_Outline_Funcs steps{[](Point to, void* path) { return AddStep(path, 'M', to); },
                                 [](Point to, void* path) { return AddStep(path, 'L', to); },
                                 [](Point by, Point to, void* path) { return AddStep(path, 'Q', by, to); },
                                 [](Point a, Point b, Point to, void* path) { return AddStep(path, 'C', a, b, to); },
                                 0,
                                 0};
    std::string path;
    FT_Outline_Decompose(&face->glyph->outline, &steps, &path);
    // Font y runs up and SVG y runs down, so the glyph is shifted by the ascender and then
    // flipped. With 512 units per em and an ascender of 448 the scale is 0.046875: y = 448 lands
    // on 0 and y = -64 on 24.
    const float scale = IconSide / face->units_per_EM;
    XmlElement glyph{.Name = "path"};
    glyph.SetAttribute("d", path).SetAttribute(
        "transform", fmt::format("scale({} {}) translate(0 {})", scale, -scale, -face->ascender));
    return glyph;
}

Image Rasterise(const std::string& svg, int width, int height)
{
    // Text layout shares caches between threads.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);

    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    if (!handle)
        throw FormatError("Bad SVG: {}", svg.substr(0, 120));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    // Set up before rendering, so that a drawing that fails and throws still gives everything
    // back.
    const ScopeExit release([&] {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
        g_object_unref(handle);
    });
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    if (!rsvg_handle_render_document(handle, context, &viewport, nullptr))
        throw FormatError("Cannot draw {}", svg.substr(0, 120));
    // Cairo must finish pending drawing before its pixels are read directly.
    cairo_surface_flush(surface);

    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                            y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < width; ++x) {
            // Cairo's colours are multiplied by their alpha, so they are divided by it again: red
            // 128 at alpha 128 becomes full red. Clear pixels turn white, which avoids dividing by
            // zero.
            const float alpha = float(row[x] >> 24) / 255;
            const Color color = alpha > 0 ? Color::FromHex(row[x]) / alpha : Color::White;
            // Cairo's first row is the top one, while the rows of an Image count from the bottom.
            image.At(x, height - 1 - y) = Color32::From(color.WithAlpha(alpha));
        }
    }
    return image;
}

void FillIn(XmlElement& element, const std::vector<std::string>& arguments)
{
    // Arguments count from $1. A placeholder without an argument stays as it is, which lets the
    // drawing pass through here twice.
    const auto fill = [&](std::string& text) {
        for (size_t i = 0; i < arguments.size(); ++i)
            text = Strings::Replace(text, fmt::format("${}", i + 1), arguments[i]);
    };
    fill(element.Text);
    for (XmlElement::Attribute& attribute : element.Attributes)
        fill(attribute.Value);
    for (XmlElement& child : element.Children)
        FillIn(child, arguments);
}

} // namespace

Sketchbook::Sketchbook(const Plan& plan) : _spriteFolder(plan.Source("ui/sprites"))
{
    // Ids are unique across all the files, not just within one; a second use throws with the file
    // and line.
    for (const std::string& path : Directory::Files(plan.Source("art/pictures"), "*.xml"))
        for (XmlElement& drawing : XmlElement::Load(path).Children)
            if (!_drawings.emplace(drawing.RequiredAttribute("id"), drawing).second)
                throw KeyError("{}:{}: a drawing has this id already", path, drawing.Line);
}

Image Sketchbook::Draw(const std::string& name, const std::vector<std::string>& arguments) const
{
    const XmlElement drawing = Expanded(name, arguments);
    // Read after the arguments are filled in, so a caller may give the size as well.
    return Rasterise(drawing.Serialize(), ParseInt(drawing.RequiredAttribute("width")),
                     ParseInt(drawing.RequiredAttribute("height")));
}

std::string Sketchbook::Svg(const std::string& name, const std::vector<std::string>& arguments) const
{
    return Expanded(name, arguments).Serialize();
}

XmlElement Sketchbook::Expanded(const std::string& name, const std::vector<std::string>& arguments) const
{
    XmlElement drawing = Find(name);
    // Before, for the names of icons; after, for the drawings that were brought in.
    FillIn(drawing, arguments);
    // Drawings brought in here are still unfilled, so an icon name or a repeat count inside them
    // must be written out, not given as $1.
    Expand(drawing);
    FillIn(drawing, arguments);
    // Set on the root, from where text inherits the font settings unless it has its own.
    drawing.SetAttribute("xmlns", "http://www.w3.org/2000/svg")
        .SetAttribute("font-family", "Quicksand")
        .SetAttribute("font-weight", "bold")
        .SetAttribute("text-anchor", "middle");
    return drawing;
}

void Sketchbook::Expand(XmlElement& element) const
{
    if (element.Name == "icon") {
        // The element is renamed in place, so its other attributes, such as a transform, still
        // apply to the group.
        element.Name = "g";
        element.Children = {Icon(element.RequiredAttribute("name"))};
    } else if (element.Name == "drawing") {
        element.Name = "g";
        // Only the children are taken, so the other drawing's size plays no part. A drawing must
        // not bring itself in, even through others, or the expansion never ends.
        element.Children = Find(element.RequiredAttribute("name")).Children;
    } else if (element.Name == "repeat") {
        XmlElement copies{.Name = "g"};
        // Empty for the first copy, which stays in place. A count of 3 with "rotate(30)" gives
        // turns of 0, 30 and 60 degrees; a count of 0 leaves an empty group.
        std::string transform;
        for (int i = ParseInt(element.RequiredAttribute("count")); i > 0; --i) {
            copies.AddChild("g").SetAttribute("transform", transform).Children = element.Children;
            transform += element.RequiredAttribute("transform") + " ";
        }
        element = std::move(copies);
    }
    // Runs after the replacement, so that elements inside new content are expanded too.
    for (XmlElement& child : element.Children)
        Expand(child);
}

XmlElement Sketchbook::Icon(const std::string& name) const
{
    // A sprite wins over a glyph of the same name.
    const std::string path = fmt::format("{}/{}.svg", _spriteFolder, name);
    if (!File::Exists(path))
        return Glyph(name);
    XmlElement sprite = XmlElement::Load(path);
    sprite.SetAttribute("width", fmt::format("{}", IconSide)).SetAttribute("height", fmt::format("{}", IconSide));
    return sprite;
}

const XmlElement& Sketchbook::Find(const std::string& name) const
{
    if (!Has(name))
        throw KeyError("There is no drawing {}", name);
    return _drawings.at(name);
}

void Overlay(Image& ground, const Image& picture, int x, int y)
{
    // Only the overlap is visited: at x = -10 columns start at 10, and at x = 450 on a ground 512
    // wide they stop before 62.
    for (int row = std::max(-y, 0); row < std::min(picture.Height, ground.Height - y); ++row)
        for (int column = std::max(-x, 0); column < std::min(picture.Width, ground.Width - x); ++column) {
            const Color over = picture.At(column, row).ToColor();
            Color32& under = ground.At(x + column, y + row);
            // Blending towards full alpha keeps an opaque ground opaque; 0.5 over 0.5 gives 0.75.
            under = Color32::From(Color::Lerp(under.ToColor(), over.WithAlpha(1), over.A));
        }
}

} // namespace Art
