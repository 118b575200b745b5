/*
 * Opens one font file twice, with FreeType for outlines and with HarfBuzz for shaping, and keeps
 * both in Face. Shape turns text into glyph indices and positions in ems; Rasterise turns such an
 * index into pixels at a given size. Glyph indices belong to one file, so a glyph must be
 * rasterised by the font that shaped it, which For picks for a character. The const methods still
 * change shared state in Face: the shaping buffer, and the size and glyph slot of the FreeType
 * face.
 */
#include "kits/widgets/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <cmath>
#include <map>
#include <stdexcept>

namespace Ui {
namespace {

// Fixed point with 16 bits of fraction: 0x3400 / 0x10000 is about 0.2, so a point 10 pixels above
// the baseline moves 2 pixels to the right.
constexpr FT_Matrix ItalicShear{0x10000, 0x3400, 0, 0x10000};

// FreeType counts in 64ths of a pixel: 1.5 pixels become 96.
FT_Pos ToFixed(float pixels)
{
    return std::lround(pixels * 64);
}

} // namespace

struct Font::Face {
    ~Face()
    {
        hb_buffer_destroy(Buffer);
        hb_font_destroy(Shaper);
        // Also frees the faces opened from this library, so Outlines needs no call of its own.
        FT_Done_FreeType(Library);
    }

    float ToEms(int units) const { return static_cast<float>(units) / Outlines->units_per_EM; }

    FT_Library Library = nullptr;
    FT_Face Outlines = nullptr;
    hb_font_t* Shaper = nullptr;
    hb_buffer_t* Buffer = hb_buffer_create();
    float CapitalHeight = 0.7f;
    /// The ems added before and after a glyph.
    std::map<unsigned, std::pair<float, float>> Respaced;
};

Font::Font(const std::string& path) : _face(std::make_unique<Face>())
{
    if (FT_Init_FreeType(&_face->Library) != 0 || FT_New_Face(_face->Library, path.c_str(), 0, &_face->Outlines) != 0)
        throw std::runtime_error("Cannot open the font " + path);
    hb_blob_t* file = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(file, 0);
    // A new HarfBuzz font is scaled to the units of the em, which is why its measures go through
    // ToEms. It holds its own reference to the face, and the face to the file, so both can be let
    // go here.
    _face->Shaper = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(file);

    hb_codepoint_t capital = 0;
    hb_glyph_extents_t extents{};
    // Without an H, or without its extents, the default of CapitalHeight stays.
    if (hb_font_get_nominal_glyph(_face->Shaper, 'H', &capital) &&
        hb_font_get_glyph_extents(_face->Shaper, capital, &extents))
        _face->CapitalHeight = _face->ToEms(extents.y_bearing);
}

Font::~Font() = default;

const Font& Font::For(char32_t character) const
{
    for (const Font* font = this; font; font = font->Fallback) {
        if (FT_Get_Char_Index(font->_face->Outlines, character) != 0)
            return *font;
    }
    // No font of the chain has the character, so this one draws its glyph 0, the sign for a
    // missing character.
    return *this;
}

std::vector<Font::Glyph> Font::Shape(std::u32string_view text) const
{
    // Without ligatures a caret, a colour or a line break can fall between any two letters.
    static constexpr hb_feature_t NoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START,
                                              HB_FEATURE_GLOBAL_END};
    hb_buffer_t* buffer = _face->Buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    // The index goes in as the cluster and comes back with the glyph, which is how
    // Glyph::Character is known.
    for (unsigned i = 0; i < text.size(); ++i)
        hb_buffer_add(buffer, text[i], i);
    // Set before the guess, which fills in only what is still unset: the text runs from left to
    // right whatever its script.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(_face->Shaper, buffer, &NoLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
    std::vector<Glyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Glyph& glyph = glyphs.emplace_back(infos[i].codepoint, static_cast<int>(infos[i].cluster),
                                           _face->ToEms(places[i].x_advance), _face->ToEms(places[i].x_offset),
                                           _face->ToEms(places[i].y_offset));
        if (const auto respaced = _face->Respaced.find(glyph.Index); respaced != _face->Respaced.end()) {
            const auto [left, right] = respaced->second;
            // The left part moves the glyph, and both parts widen its step: 0.1 and 0.05 draw it
            // 0.1 em further right and push the next one 0.15 em on.
            glyph.OffsetX += left;
            glyph.Advance += left + right;
        }
    }
    return glyphs;
}

unsigned Font::GlyphNamed(const std::string& name) const
{
    return FT_Get_Name_Index(_face->Outlines, name.c_str());
}

void Font::Respace(char32_t character, float left, float right)
{
    // Kept by glyph, so characters that share a glyph share the spacing. A character the font
    // lacks is ignored.
    if (const unsigned glyph = FT_Get_Char_Index(_face->Outlines, character); glyph != 0)
        _face->Respaced[glyph] = {left, right};
}

Bitmap Font::Rasterise(unsigned glyph, const Stroke& stroke) const
{
    FT_Face face = _face->Outlines;
    // Embedded bitmaps are refused, since the steps below work on an outline.
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (stroke.Hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
    if (FT_Set_Char_Size(face, 0, ToFixed(stroke.Size), 72, 72) != 0 || FT_Load_Glyph(face, glyph, flags) != 0)
        return {};
    FT_GlyphSlot slot = face->glyph;
    const FT_Pos thickening = ToFixed(stroke.Thickening);
    if (thickening != 0)
        FT_Outline_Embolden(&slot->outline, thickening);
    if (stroke.Italic)
        FT_Outline_Transform(&slot->outline, &ItalicShear);
    // Emboldening grows the outline to the right and upwards, so half of it is taken back to keep
    // the glyph centred on its stems. This comes after the shear, which must start from the
    // unmoved baseline.
    FT_Outline_Translate(&slot->outline, ToFixed(stroke.Shift) - thickening / 2, -thickening / 2);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return {};

    Bitmap bitmap(static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows));
    bitmap.Left = slot->bitmap_left;
    // bitmap_top counts from the baseline up to the top edge: a top of 10 and a height of 14 give
    // a bottom of -4.
    bitmap.Bottom = slot->bitmap_top - bitmap.Height;
    for (int y = 0; y < bitmap.Height; ++y) {
        // FreeType stores the top row first, while row 0 of a Bitmap is the lowest. Rows lie a
        // pitch apart, which can be more than the width.
        const unsigned char* row = slot->bitmap.buffer + (bitmap.Height - 1 - y) * slot->bitmap.pitch;
        for (int x = 0; x < bitmap.Width; ++x)
            bitmap.At(x, y)[3] = row[x];
    }
    return bitmap;
}

float Font::CapitalHeight() const
{
    return _face->CapitalHeight;
}

float Font::Middle() const
{
    // The descender is negative below the baseline: 900 and -300 in an em of 1000 give 0.3.
    return _face->ToEms(_face->Outlines->ascender + _face->Outlines->descender) / 2;
}

} // namespace Ui
