/*
 * Shapes a styled text once and then breaks it into lines for any box. The constructor stores
 * glyphs with their advances in ems, so FitInto can try one font size after another without
 * shaping again: it divides the box by the size and lets Break fill lines of that width. Lines
 * hold ranges of glyph indices with the end excluded, not of characters; CharacterOf leads back to
 * the text. What does not fit at the smallest size is cut by WithEllipsis, and what fits may be
 * evened out by BalancedWidth and MendLoneWord.
 */
#include "kits/widgets/text/TextLayout.h"

#include "kits/widgets/text/Font.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <cmath>

namespace Ui {
namespace {

/// Layout units by which a text may pass its box, whose size is a whole number.
constexpr float Tolerance = 0.5f;
/// Ems of a line's height that hold no ink.
constexpr float Leading = 0.25f;
constexpr float BoldSpacing = 0.03f;
/// A longer text reads as a paragraph, whose last line may be short.
constexpr std::size_t MostBalancedLines = 6;
/// Ems to which a balanced width is found.
constexpr float BalanceStep = 0.02f;

bool IsBlank(char32_t character)
{
    // Takes in the control characters, such as line feeds and tabs, but not a no-break space,
    // which therefore holds its words together.
    return character <= ' ';
}

/// A line may end after a hyphen or a slash inside a word, as in "well-known" or a folder's path, but not before a
/// figure: "seed-46600", "-5" and "1/2" stay whole.
bool BreaksAfter(char32_t character, char32_t next)
{
    return (character == '-' || character == '/') && !(next >= '0' && next <= '9');
}

} // namespace

float TextLayout::Fit::Width() const
{
    float widest = 0;
    for (const Line& line : Lines)
        widest = std::max(widest, line.Width);
    return widest * FontSize;
}

TextLayout::TextLayout(StyledText text, const Font& font) : _characters(std::move(text.Characters))
{
    // Line feeds and tabs are shaped as spaces. The copy is as long as the original, so positions
    // in it also hold for _characters, where Break still finds the line feeds.
    std::u32string printable = _characters;
    std::ranges::replace_if(printable, IsBlank, U' ');
    // Cuts the text into runs that one font can draw, because Shape uses a single font and does
    // not turn to the fallbacks.
    for (std::size_t start = 0, end = 0; start < printable.size(); start = end) {
        const Font& face = font.For(printable[start]);
        while (end < printable.size() && &font.For(printable[end]) == &face)
            ++end;
        for (const Font::Glyph& glyph : face.Shape(std::u32string_view(printable).substr(start, end - start))) {
            // Shape counts from the start of the run, the styles from the start of the text.
            const int character = static_cast<int>(start) + glyph.Character;
            const CharacterStyle& style = text.Styles.at(character);
            _glyphs.push_back({&face, glyph.Index, character, glyph.Advance + (style.Bold ? BoldSpacing : 0),
                               glyph.OffsetX, glyph.OffsetY, style});
        }
    }
    const Font::Glyph dots = font.Shape(U"…").at(0);
    _ellipsis = {&font, dots.Index, 0, dots.Advance, 0, 0, {}};
}

TextLayout::Fit TextLayout::FitInto(const Box& box) const
{
    for (float size = box.FontSize;; size -= 1) {
        const float width = (box.Width + Tolerance) / size;
        // The last line needs no leading below it, so n lines take n * LineHeight - Leading ems.
        // At least one line is allowed however low the box, and the upper limit keeps the
        // conversion to a whole number defined for a box of infinite height.
        const float linesInHeight = std::clamp((box.Height / size + Leading) / LineHeight, 1.0f, 1e6f);
        auto maxLines = static_cast<std::size_t>(linesInHeight);
        if (box.MaxLines > 0)
            maxLines = std::min<std::size_t>(maxLines, box.MaxLines);

        bool brokeWord = false;
        Fit fit{size, Break(width, brokeWord)};
        const bool fits = fit.Lines.size() <= maxLines && !brokeWord && size <= box.Height + Tolerance;
        // Tries the next size down while it is not below the smallest: 20 with a smallest of 18
        // tries 20, 19 and 18, and stays at 18 even if that does not fit.
        if (!fits && size - 1 >= std::max(box.SmallestFontSize, 1.0f))
            continue;
        if (fit.Lines.size() > maxLines) {
            fit.Lines.resize(maxLines);
            // Filled anew from its first glyph, past the place where Break had ended it, so the
            // dots stand as far right as the width allows.
            fit.Lines.back() = WithEllipsis(fit.Lines.back().First, width);
        } else if (box.Breaks != Wrap::Greedy && fits && fit.Lines.size() > 1 &&
                   fit.Lines.size() <= MostBalancedLines && std::isfinite(width)) {
            if (box.Breaks == Wrap::Balanced)
                fit.Lines = Break(BalancedWidth(width, fit.Lines.size()), brokeWord);
            MendLoneWord(fit.Lines, width);
        }
        return fit;
    }
}

// Fills lines greedily. first is where the line starts, wordStart the last place where it may end,
// and pen the width so far. With a width of 5 and glyphs of 1, "abc defg" overflows at the e; the
// line ends at wordStart, the d, and the result is "abc" and "defg". There is at least one line,
// even for an empty text.
std::vector<TextLayout::Line> TextLayout::Break(float width, bool& brokeWord) const
{
    std::vector<Line> lines;
    int first = 0;
    int wordStart = 0;
    float pen = 0;
    for (int i = 0; i < Count(); ++i) {
        const char32_t character = At(i);
        pen += _glyphs.at(i).Advance;
        if (character == '\n') {
            lines.push_back(MakeLine(first, i));
            first = wordStart = i + 1;
            pen = 0;
        } else if (pen > width && i > first && !IsBlank(character)) {
            // The word began with the line, so there is no earlier place to end it: it is split
            // before this glyph, and FitInto is told so that it can try a smaller size.
            brokeWord = brokeWord || wordStart == first;
            const int end = wordStart == first ? i : wordStart;
            lines.push_back(MakeLine(first, end));
            first = wordStart = end;
            // Goes back to measure the carried word again from the start of its new line.
            i = end - 1;
            pen = 0;
        } else if (IsBlank(character) || (i > wordStart && i + 1 < Count() && BreaksAfter(character, At(i + 1)))) {
            wordStart = i + 1;
        }
    }
    // Blanks at the very end keep their room: a caret may stand behind them.
    Line last{first, Count(), pen};
    lines.push_back(pen <= width ? last : MakeLine(first, Count()));
    return lines;
}

float TextLayout::BalancedWidth(float width, std::size_t lines) const
{
    // Lines only grow in number as the width narrows, so the narrowest width that keeps their count is searched.
    float narrowest = width;
    // Halves the range between a width that keeps the count and one that is too narrow. From a
    // width of 10 it takes 9 halvings to come within 0.02. What is returned has passed the test
    // itself, or is the full width.
    for (float tooNarrow = 0; narrowest - tooNarrow > BalanceStep;) {
        const float middle = (narrowest + tooNarrow) / 2;
        bool brokeWord = false;
        (Break(middle, brokeWord).size() == lines && !brokeWord ? narrowest : tooNarrow) = middle;
    }
    return narrowest;
}

// Brings a word down to a last line that has just one: "a quick brown" and "fox" become "a quick"
// and "brown fox". Needs two lines or more, which FitInto checks.
void TextLayout::MendLoneWord(std::vector<Line>& lines, float width) const
{
    Line& before = lines.at(lines.size() - 2);
    const Line& last = lines.back();
    const auto blankIn = [&](int first, int end) {
        for (int i = end - 1; i > first; --i)
            if (IsBlank(At(i)))
                return i;
        return -1;
    };
    // A line of its own after a line feed is meant so.
    if (blankIn(last.First, last.End) >= 0 || last.First == 0 || At(last.First - 1) == '\n')
        return;
    const int blank = blankIn(before.First, before.End);
    // The line above has a single word too, and moving that would leave it empty.
    if (blank < 0)
        return;
    // Measured before anything is changed, so both lines stay as they were when the longer last
    // line would not fit.
    Line moved = MakeLine(blank + 1, last.End);
    if (moved.Width > width)
        return;
    before = MakeLine(before.First, blank);
    lines.back() = moved;
}

// Leaves out the blanks at the end, so they count neither for the width nor for the range of the
// line.
TextLayout::Line TextLayout::MakeLine(int first, int end) const
{
    while (end > first && IsBlank(At(end - 1)))
        --end;
    Line line{first, end};
    for (int i = first; i < end; ++i)
        line.Width += _glyphs.at(i).Advance;
    return line;
}

TextLayout::Line TextLayout::WithEllipsis(int first, float width) const
{
    int end = first;
    // The pen starts with the room for the dots, so that they still fit after the last glyph. If
    // not even one glyph fits beside them, the dots stand alone.
    for (float pen = _ellipsis.Advance; end < Count() && At(end) != '\n'; ++end) {
        pen += _glyphs.at(end).Advance;
        if (pen > width)
            break;
    }
    Line line = MakeLine(first, end);
    line.Width += _ellipsis.Advance;
    line.Ellipsis = true;
    return line;
}

int TextLayout::CharacterOf(int glyph) const
{
    // The end of a line may be Count(), one past the last glyph, which stands for the end of the
    // text.
    return glyph < Count() ? _glyphs.at(glyph).Character : static_cast<int>(_characters.size());
}

std::string TextLayout::Shown(const Fit& fit) const
{
    std::u32string shown;
    for (const Line& line : fit.Lines) {
        if (&line != &fit.Lines.front())
            shown += U'\n';
        // The blanks and line feeds between two lines lie outside both ranges, so the line feed
        // added above is what separates them.
        shown += _characters.substr(CharacterOf(line.First), CharacterOf(line.End) - CharacterOf(line.First));
        if (line.Ellipsis)
            shown += U'…';
    }
    return Strings::FromCodePoints(shown);
}

} // namespace Ui
