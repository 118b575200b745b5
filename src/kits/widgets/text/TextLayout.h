#pragma once

#include "kits/widgets/text/Markup.h"

#include <limits>

namespace Ui {

class Font;

/// A shaped text and its lines. Shaping is done once; breaking it into lines
/// again for another box is cheap.
class TextLayout {
public:
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();
    /// From one baseline to the next, in ems.
    static constexpr float LineHeight = 1.25f;

    /// Measures are in ems.
    struct Glyph {
        const Font* Face = nullptr;
        unsigned Index = 0;
        int Character = 0;
        float Advance = 0;
        float OffsetX = 0;
        float OffsetY = 0;
        CharacterStyle Style;
    };

    /// The glyphs from First up to End, without the blanks at which the line was
    /// broken.
    struct Line {
        int First = 0;
        int End = 0;
        /// In ems, with the ellipsis.
        float Width = 0;
        bool Ellipsis = false;
    };

    /// How a text that takes several lines is broken.
    enum class Wrap {
        /// As many words on each line as it holds.
        Greedy,
        /// As the greedy break, but for a last line of a single word: that takes the word before it too.
        NoLoneWord,
        /// Lines as even as their count allows, and no word alone on the last.
        Balanced,
    };

    struct Box {
        float Width = Unbounded;
        float Height = Unbounded;
        float FontSize = 16;
        /// The size down to which the text shrinks before it is cut.
        float SmallestFontSize = 16;
        /// 0 is no limit.
        int MaxLines = 0;
        Wrap Breaks = Wrap::Greedy;
    };

    struct Fit {
        float FontSize = 0;
        std::vector<Line> Lines;

        float Width() const;
        float Height() const { return static_cast<float>(Lines.size()) * LineHeight * FontSize; }
    };

    TextLayout() = default;
    TextLayout(StyledText text, const Font& font);

    /// Wraps at blanks, hyphens and slashes, shrinks what does not fit, and only then
    /// breaks words and cuts with an ellipsis. There is always at least one line.
    Fit FitInto(const Box& box) const;

    const std::vector<Glyph>& Glyphs() const { return _glyphs; }
    const Glyph& Ellipsis() const { return _ellipsis; }
    const std::u32string& Characters() const { return _characters; }
    /// The characters that show, with a line feed between the lines.
    std::string Shown(const Fit& fit) const;
    /// The position in the text at which a glyph starts; past the last glyph, the
    /// text's length.
    int CharacterOf(int glyph) const;

private:
    std::vector<Line> Break(float width, bool& brokeWord) const;
    /// The narrowest width, in ems, at which the text still breaks into as many lines.
    float BalancedWidth(float width, std::size_t lines) const;
    /// A last line of a single word takes the word before it, if the two fit in `width`.
    void MendLoneWord(std::vector<Line>& lines, float width) const;
    Line MakeLine(int first, int end) const;
    Line WithEllipsis(int first, float width) const;
    char32_t At(int glyph) const { return _characters.at(_glyphs.at(glyph).Character); }
    int Count() const { return static_cast<int>(_glyphs.size()); }

    std::u32string _characters;
    std::vector<Glyph> _glyphs;
    Glyph _ellipsis;
};

} // namespace Ui
