#pragma once

#include "kits/widgets/drawing/Bitmap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ui {

/// One font file: shapes text and rasterises glyphs. Measures are in ems, so a
/// layout is the same at every window size. Main thread only.
class Font {
public:
    struct Glyph {
        unsigned Index = 0;
        /// Position in the shaped text of the glyph's first character.
        int Character = 0;
        float Advance = 0;
        float OffsetX = 0;
        float OffsetY = 0;
    };

    struct Stroke {
        /// Height of the em in pixels.
        float Size = 0;
        /// The fraction of a pixel by which the pen stands to the right.
        float Shift = 0;
        /// Pixels added to the width of every stem.
        float Thickening = 0;
        bool Italic = false;
        bool Hinted = true;
    };

    /// Throws when the file is no font.
    explicit Font(const std::string& path);
    ~Font();

    /// Draws the characters that this font lacks.
    const Font* Fallback = nullptr;

    /// This font, or the first of its fallbacks that has the character.
    const Font& For(char32_t character) const;
    std::vector<Glyph> Shape(std::u32string_view text) const;
    /// 0 when the font has no glyph of that name.
    unsigned GlyphNamed(const std::string& name) const;
    /// Widens (or, below 0, narrows) the room on either side of a character's
    /// glyph, in ems: for a font file whose spacing of one glyph is off.
    void Respace(char32_t character, float left, float right);
    Bitmap Rasterise(unsigned glyph, const Stroke& stroke) const;
    float CapitalHeight() const;
    /// From the baseline up to the middle between ascender and descender.
    float Middle() const;

private:
    struct Face;
    std::unique_ptr<Face> _face;
};

} // namespace Ui
