/*
 * Turns a string into lines of glyphs that fit the label's rectangle, and paints them with
 * outline, selection and caret. The work passes through two cached steps: Shaped() turns the text,
 * with or without markup, into glyphs, and Fitted() breaks and sizes these for the present text
 * area. Whatever changes the text or the style must drop both caches, as SetText() and EditStyle()
 * do. Painting, CaretPoint() and CharacterAt() all start from LineStart(), so that what is drawn
 * and what is hit agree. Advances and line widths are in ems, and become local units when
 * multiplied by the fitted font size.
 */
#include "kits/widgets/Label.h"

#include "kits/widgets/Theme.h"
#include "kits/widgets/drawing/Painter.h"
#include "kits/widgets/text/Font.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr float SmallestShare = 2.0f / 3;
// In local units, unlike the shares of the font size below.
constexpr float CaretWidth = 2;
// In ems.
constexpr float OutlineWidth = 0.085f;
constexpr float BelowBaseline = 0.25f;
constexpr float StrikeHeight = 0.28f;

} // namespace

void Label::SetText(const std::string& text)
{
    if (!Change(_text, text))
        return;
    _shaped.reset();
    _fittedSize.reset();
}

// Replaces the text itself, so Text() then returns the cut version. The ellipsis of the fit counts
// among the shown characters: with 12 shown and a cut of 3, the first 9 stay, followed by "...".
void Label::SetTextCut(const std::string& text, int cut)
{
    SetText(text);
    const std::u32string shown = Strings::ToCodePoints(ShownText());
    const auto kept = static_cast<std::size_t>(std::max(cut, 0));
    if (shown.size() < Shaped().Characters().size() && shown.size() > kept) {
        // What shows is already without markup: read again, a bracket in it would style the rest.
        const std::string start = Strings::FromCodePoints(std::u32string_view(shown).substr(0, shown.size() - kept));
        SetText((_style.Markup ? StyledText::Escape(start) : start) + "...");
    }
}

// Drops the caches before the caller writes, so the reference is for use at once. A write through
// a kept reference, after the label has been fitted again, would not show.
TextStyle& Label::EditStyle()
{
    _shaped.reset();
    _fittedSize.reset();
    MarkChanged();
    return _style;
}

void Label::SetGradient(Color top, Color bottom)
{
    SetColor(top.WithAlpha(Alpha()));
    EditLook().BottomColor = bottom;
}

// Made on first use after a change. Callers hold the reference only until the next SetText() or
// EditStyle(), which let go of the layout.
const TextLayout& Label::Shaped()
{
    if (!_shaped)
        _shaped = std::make_shared<TextLayout>(_style.Markup ? StyledText::FromMarkup(_text) : StyledText::Plain(_text),
                                               Theme::Get().TextFont());
    return *_shaped;
}

TextLayout::Box Label::BoxOf(Vector2 size) const
{
    // At least 1, because CharacterAt() divides by the fitted size.
    const auto fontSize = static_cast<float>(std::max(_style.FontSize, 1));
    // A single scrolling line never wraps; several wrap a caret's width early, so that the caret
    // still fits behind a full line. Height and line count have no limit here, as scrolling
    // reaches the rest.
    if (_style.WhenTooLarge == Overflow::Scroll)
        return {_style.MaxLines == 1 ? Unbounded : size.X - CaretWidth, Unbounded, fontSize, fontSize, 0};
    return {size.X,
            size.Y,
            fontSize,
            _style.WhenTooLarge == Overflow::Shrink ? fontSize * SmallestShare : fontSize,
            _style.MaxLines,
            !_style.Balanced                     ? TextLayout::Wrap::Greedy
            : _style.Horizontal == Align::Center ? TextLayout::Wrap::Balanced
                                                 : TextLayout::Wrap::NoLoneWord};
}

Rect Label::TextArea() const
{
    return Area().Rules().Padding.Inside(Area().LocalRect());
}

const TextLayout::Fit& Label::Fitted()
{
    // An empty _fittedSize equals no size, which is how a reset forces a new fit. The returned
    // reference is to _fit, which the next refit overwrites.
    if (const Vector2 size = TextArea().Size(); _fittedSize != size) {
        _fit = Shaped().FitInto(BoxOf(size));
        _fittedSize = size;
    }
    return _fit;
}

Vector2 Label::NaturalSize(float availableWidth)
{
    // The lines' count does not hang on how they are broken. The box keeps the width that the words ask for, so that
    // evening the lines moves nothing around the label, but for the room that a last word alone needs to take another.
    TextLayout::Box box = BoxOf({availableWidth, Unbounded});
    // Compares the enumerators by value, and so depends on their order in TextLayout::Wrap.
    box.Breaks = std::min(box.Breaks, TextLayout::Wrap::NoLoneWord);
    const TextLayout::Fit fit = Shaped().FitInto(box);
    // A line that has to shrink keeps its room, so that its neighbours stay in place.
    const float height = static_cast<float>(fit.Lines.size() * _style.FontSize) * TextLayout::LineHeight;
    // A text that was shrunk or cut asks for the whole available width, since its fitted width is
    // less than it could use. A scrolling one asks for no width of its own, only height.
    const bool cramped = fit.FontSize < static_cast<float>(_style.FontSize) || fit.Lines.back().Ellipsis;
    return {_style.WhenTooLarge == Overflow::Scroll    ? 0
            : cramped && std::isfinite(availableWidth) ? availableWidth
                                                       : fit.Width(),
            height};
}

std::string Label::PlainText()
{
    return Strings::FromCodePoints(Shaped().Characters());
}

std::string Label::ShownText()
{
    // Comes first because Fitted() goes by the rectangle as it is now.
    UpdateNow();
    return Shaped().Shown(Fitted());
}

Vector2 Label::PrintedSize()
{
    UpdateNow();
    return {Fitted().Width(), Fitted().Height()};
}

Vector2 Label::LineStart(std::size_t line)
{
    const TextLayout::Fit& fit = Fitted();
    const Rect area = TextArea();
    Vector2 spare{area.Width - fit.Lines.at(line).Width * fit.FontSize, area.Height - fit.Height()};
    if (_style.WhenTooLarge == Overflow::Scroll)
        spare = Vector2::Max(spare, Vector2::Zero);
    const float top = area.YMax() - spare.Y * static_cast<float>(_style.Vertical) / 2;
    // Capitals and digits lie in the middle of their line.
    const float toBaseline =
        (static_cast<float>(line) + 0.5f) * TextLayout::LineHeight + Theme::Get().TextFont().CapitalHeight() / 2;
    return Vector2{area.X + spare.X * static_cast<float>(_style.Horizontal) / 2, top - toBaseline * fit.FontSize} +
           _scroll;
}

// A character before the line gives 0 and one behind it the line's full width. PaintCaret() relies
// on this for lines that the selection covers partly or not at all.
float Label::PenAt(const TextLayout::Line& line, int character)
{
    float pen = 0;
    for (int i = line.First; i < line.End && Shaped().CharacterOf(i) < character; ++i)
        pen += Shaped().Glyphs().at(i).Advance;
    return pen * Fitted().FontSize;
}

Vector2 Label::CaretPoint(int character)
{
    const auto& lines = Fitted().Lines;
    std::size_t line = lines.size() - 1;
    // Searches from the last line up, so a position where a wrapped line begins belongs to that
    // line and not to the end of the one before. With lines starting at 0, 6 and 12, character 6
    // is on the second and 5 on the first.
    while (line > 0 && Shaped().CharacterOf(lines.at(line).First) > character)
        --line;
    return LineStart(line) + Vector2{PenAt(lines.at(line), character), 0};
}

int Label::CharacterAt(Vector2 localPoint)
{
    const TextLayout::Fit& fit = Fitted();
    std::size_t line = 0;
    // Points above the text end up in the first line, points below it in the last.
    while (line + 1 < fit.Lines.size() && localPoint.Y < LineStart(line).Y - BelowBaseline * fit.FontSize)
        ++line;
    float pen = (localPoint.X - LineStart(line).X) / fit.FontSize;
    int glyph = fit.Lines.at(line).First;
    // Past the middle of a glyph the position after it is nearer. With two advances of 0.5 and the
    // pen at 0.6, the first is passed, 0.1 remains, and the answer is the position between them.
    for (; glyph < fit.Lines.at(line).End && pen > Shaped().Glyphs().at(glyph).Advance / 2; ++glyph)
        pen -= Shaped().Glyphs().at(glyph).Advance;
    return Shaped().CharacterOf(glyph);
}

void Label::FollowCaret()
{
    if (!_caret) {
        _scroll = {};
        return;
    }
    const Rect area = TextArea();
    const float size = Fitted().FontSize;
    const Vector2 point = CaretPoint(_caret->Position);
    // CaretPoint() already includes the present scroll, so only the distance by which the caret
    // lies outside is added.
    _scroll.X += Math::Clamp(point.X, area.X, area.XMax() - CaretWidth) - point.X;
    // Keeps the text from being scrolled past its ends: 198 wide in an area of 100, it moves
    // between -100 and 0. A text that fits stays at 0.
    _scroll.X = std::clamp(_scroll.X, std::min(area.Width - CaretWidth - Fitted().Width(), 0.0f), 0.0f);
    _scroll.Y +=
        Math::Clamp(point.Y, area.Y + BelowBaseline * size, area.YMax() - (1 - BelowBaseline) * size) - point.Y;
    _scroll.Y = std::clamp(_scroll.Y, 0.0f, std::max(Fitted().Height() - area.Height, 0.0f));
}

void Label::Paint(Painter& painter, WidgetState state)
{
    const auto [top, bottom] = ColorsIn(state);
    if (_style.WhenTooLarge == Overflow::Scroll) {
        // Must run before anything is painted, since LineStart() adds the scroll that is set here.
        FollowCaret();
        painter.ClipTo(Area().LocalRect());
    }
    if (_caret)
        PaintCaret(painter, top);
    if (_style.Outline) {
        const Color outline = _style.Outline->WithAlpha(_style.Outline->A * top.A);
        // A whole pass of its own below the fill, so that no glyph's outline covers its neighbour.
        PaintGlyphs(painter, outline, outline, true);
    }
    PaintGlyphs(painter, top, bottom, false);
}

void Label::PaintGlyphs(Painter& painter, Color top, Color bottom, bool asOutline)
{
    const TextLayout& text = Shaped();
    const TextLayout::Fit& fit = Fitted();
    const float size = fit.FontSize;
    const float outline = asOutline ? OutlineWidth * size : 0;
    for (std::size_t index = 0; index < fit.Lines.size(); ++index) {
        const TextLayout::Line& line = fit.Lines[index];
        const Vector2 start = LineStart(index);
        // Spans the baseline to the height of the capitals, so each line shows the full gradient.
        const Tint tint({top, bottom}, {start.X, start.Y, 0, Theme::Get().TextFont().CapitalHeight() * size});
        Vector2 pen = start;
        for (int i = line.First; i < line.End; ++i) {
            const TextLayout::Glyph& glyph = text.Glyphs().at(i);
            // A colour from the markup replaces the gradient but still fades with the label. The
            // outline pass ignores it.
            const bool ownColor = glyph.Style.Rgb && !asOutline;
            painter.DrawGlyph(glyph, pen, size, outline,
                              ownColor ? Tint(Color::FromHex(*glyph.Style.Rgb, top.A)) : tint);
            pen.X += glyph.Advance * size;
        }
        if (line.Ellipsis)
            painter.DrawGlyph(text.Ellipsis(), pen, size, outline, tint);
        if (_style.StruckThrough && !asOutline)
            painter.FillRounded({start.X, start.Y + StrikeHeight * size, line.Width * size, size / 10}, 0, top);
    }
}

void Label::PaintCaret(Painter& painter, Color color)
{
    const TextLayout::Fit& fit = Fitted();
    const auto boxAt = [&](Vector2 pen, float width) {
        return Rect{pen.X, pen.Y - BelowBaseline * fit.FontSize, width, 1.2f * fit.FontSize};
    };
    // The selection may run backwards from its start. From 3 to 8 over lines that begin at 0 and
    // 6, the boxes cover 3 to the end of the first line and the start of the second up to 8;
    // elsewhere they have no width.
    const auto [first, last] = std::minmax(_caret->Position, _caret->SelectionStart);
    for (std::size_t index = 0; index < fit.Lines.size(); ++index) {
        const float from = PenAt(fit.Lines[index], first);
        painter.FillRounded(boxAt(LineStart(index) + Vector2{from, 0}, PenAt(fit.Lines[index], last) - from), 3,
                            Theme::ColorOf("selection"));
    }
    if (_caret->Lit)
        painter.FillRounded(boxAt(CaretPoint(_caret->Position), CaretWidth), 1, color);
}

void Label::OnCopied(const Component& source, const CopyMap& map)
{
    Widget::OnCopied(source, map);
    const auto& original = static_cast<const Label&>(source);
    _style = original._style;
    // The layout is const, so both labels can share it; a later change in one drops only its own
    // pointer.
    _shaped = original._shaped;
}

} // namespace Ui

DESCRIBE(Ui::Label)
{
    Base<Ui::Widget>();
    Accessor("Text", &Type::Text, &Type::SetText);
    Accessor("FontSize", &Type::FontSize, &Type::SetFontSize);
    Accessor("MaxLines", &Type::MaxLines, &Type::SetMaxLines);
}
