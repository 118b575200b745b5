/*
 * Holds a widget's colour, look and state, and turns them into drawing calls. The size lives in
 * Area(), while changes to the look and feedback are reported through MarkChanged and Change.
 * Paint hands the look's shape to PaintShape, which gets the colours for the given state from
 * ColorsIn and passes them to the Painter.
 */
#include "kits/widgets/Widget.h"

#include "kits/widgets/drawing/Painter.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

int Widget::Width() const
{
    return RoundAway(Area().Width());
}

int Widget::Height() const
{
    return RoundAway(Area().Height());
}

void Widget::SetDimensions(int width, int height)
{
    Area().SetSize({static_cast<float>(width), static_cast<float>(height)});
}

void Widget::MakePixelPerfect()
{
    const Vector2 size = NaturalSize(Unbounded);
    // Without content, as with the base NaturalSize, the dimensions stay as they are. Rounding up
    // leaves room for the whole content: 40.2 becomes 41.
    if (size.X > 0 && size.Y > 0)
        SetDimensions(RoundUp(size.X), RoundUp(size.Y));
}

std::optional<int> Widget::RenderQueue()
{
    // Asking has an effect: from now on the widget ends its batch. The answer is what
    // SetDrawnQueue last stored.
    Change(_endsBatch, true);
    return _queue;
}

Look& Widget::EditLook()
{
    // The mark is set before the caller edits, so a later write through a kept reference marks
    // nothing.
    MarkChanged();
    return _look;
}

void Widget::SetFeedback(float shade, float scale)
{
    Change(_shade, shade);
    Change(_feedbackScale, scale);
}

bool Widget::ShowsIn(WidgetState state) const
{
    using enum Look::When;
    return _look.Shows == Always || _look.Shows == (state.On ? On : Off) ||
           _look.Shows == (state.Disabled ? Disabled : Enabled);
}

std::pair<Color, Color> Widget::ColorsIn(WidgetState state) const
{
    // The disabled colour goes before the "on" colour, but a disabled widget without one still
    // takes OnColor while it is on.
    const std::optional<Color> special = state.Disabled && _look.DisabledColor ? _look.DisabledColor
                                         : state.On                            ? _look.OnColor
                                                                               : std::nullopt;
    // The shade darkens the colour and leaves the alpha to the caller: a shade of 0.2 turns a
    // channel of 0.5 into 0.4.
    const auto finish = [&](Color color, float alpha) { return (color * (1 - _shade)).WithAlpha(alpha); };
    if (special) {
        const Color color = finish(*special, special->A * _color.A);
        return {color, color};
    }
    return {finish(_color, _color.A),
            _look.BottomColor ? finish(*_look.BottomColor, _look.BottomColor->A * _color.A) : finish(_color, _color.A)};
}

void Widget::Paint(Painter& painter, WidgetState state)
{
    PaintShape(painter, _look.Shape, Area().LocalRect(), state);
}

void Widget::PaintShape(Painter& painter, const Shape& shape, const Rect& area, WidgetState state) const
{
    Tint tint(ColorsIn(state), area);
    if (!(state.On && _look.OnColor))
        tint.Top.A *= shape.Opacity;
    if (!_look.BottomColor)
        tint.Bottom = tint.Top;
    // Shadow, filling and border are drawn in this order, so that each lies over the one before.
    if (shape.Shadow)
        painter.DrawShadow(area, shape.Radius, tint.Top.A);
    if (shape.Filled && tint.Top.A > 0)
        painter.FillRounded(area, shape.Radius, tint);
    if (shape.Border > 0) {
        const Color color = state.On ? _look.OnBorderColor.value_or(shape.BorderColor) : shape.BorderColor;
        // The border follows the widget's alpha, but neither the shape's opacity nor the feedback
        // shade.
        painter.StrokeRounded(area, shape.Radius, shape.Border, color.WithAlpha(color.A * _color.A));
    }
}

void Widget::OnCopied(const Component& source, const CopyMap&)
{
    const auto& original = static_cast<const Widget&>(source);
    // Feedback, drawn queue and batch flag are not taken over here.
    _look = original._look;
    _on = original._on;
    _greyedOut = original._greyedOut;
}

} // namespace Ui

DESCRIBE(Ui::Widget)
{
    Base<Ui::Element>();
    Accessor("Color", &Type::GetColor, &Type::SetColor);
    Accessor("Alpha", &Type::Alpha, &Type::SetAlpha);
    Accessor("Depth", &Type::Depth, &Type::SetDepth);
    Accessor("Width", &Type::Width, &Type::SetWidth);
    Accessor("Height", &Type::Height, &Type::SetHeight);
}
