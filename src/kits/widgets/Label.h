#pragma once

#include "kits/widgets/Widget.h"
#include "kits/widgets/text/TextLayout.h"

#include <memory>

namespace Ui {

/// What a text does when its rectangle is too small.
enum class Overflow {
    Shrink, ///< Down to two thirds of its size, and then as Clamp.
    Clamp, ///< Ends in an ellipsis.
    Scroll, ///< Is clipped, and follows the caret.
};

struct TextStyle {
    int FontSize = 19;
    /// 0 is no limit.
    int MaxLines = 0;
    Align Horizontal = Align::Center;
    /// Start is the top.
    Align Vertical = Align::Center;
    Overflow WhenTooLarge = Overflow::Shrink;
    bool Markup = true;
    std::optional<Color> Outline;
    bool StruckThrough = false;
    /// Wrapped lines are kept even where the text is centred, and elsewhere leave no word alone on the last line; a
    /// long paragraph wraps as it comes.
    bool Balanced = true;
};

/// A text, with [b], [i], [RRGGBB]...[-], <b>, <i> and <color=#RRGGBB> markup.
/// Unless its size is fixed it follows the text, wrapping where its parent
/// ends.
class Label : public Widget {
public:
    /// Positions count characters.
    struct Caret {
        int Position = 0;
        int SelectionStart = 0;
        bool Lit = true;
        bool operator==(const Caret&) const = default;
    };

    const std::string& Text() const { return _text; }
    void SetText(const std::string& text);
    /// Shows `text`, and when the label shows less of it, what it shows without its last `cut` characters and then
    /// "...". A fit of `cut` characters or fewer stays as it is.
    void SetTextCut(const std::string& text, int cut);
    int FontSize() const { return _style.FontSize; }
    void SetFontSize(int size) { EditStyle().FontSize = size; }
    int MaxLines() const { return _style.MaxLines; }
    void SetMaxLines(int lines) { EditStyle().MaxLines = lines; }
    void SetGradient(Color top, Color bottom);
    const TextStyle& Style() const { return _style; }
    TextStyle& EditStyle();

    /// Without markup.
    std::string PlainText();
    /// What really shows after fitting: without markup, with its line breaks and
    /// any ellipsis.
    std::string ShownText();
    Vector2 PrintedSize();

    /// For text fields.
    void SetCaret(std::optional<Caret> caret) { Change(_caret, caret); }
    int CharacterAt(Vector2 localPoint);
    Vector2 CaretPoint(int character);

    Vector2 NaturalSize(float availableWidth) override;
    bool IsVisible() const override { return !_text.empty() || _caret; }
    void Paint(Painter& painter, WidgetState state) override;

protected:
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    const TextLayout& Shaped();
    TextLayout::Box BoxOf(Vector2 size) const;
    const TextLayout::Fit& Fitted();
    Rect TextArea() const;
    /// The left end of a line's baseline.
    Vector2 LineStart(std::size_t line);
    float PenAt(const TextLayout::Line& line, int character);
    void FollowCaret();
    void PaintGlyphs(Painter& painter, Color top, Color bottom, bool asOutline);
    void PaintCaret(Painter& painter, Color color);

    std::string _text;
    TextStyle _style;
    std::optional<Caret> _caret;
    Vector2 _scroll;
    std::shared_ptr<const TextLayout> _shaped;
    TextLayout::Fit _fit;
    std::optional<Vector2> _fittedSize;
};

DESCRIBE_ENUM(Overflow, Shrink, Clamp, Scroll)

} // namespace Ui
