#pragma once

#include "engine/math/Color.h"
#include "kits/widgets/Element.h"

namespace Ui {

class Painter;

/// A rounded rectangle in the widget's colour.
struct Shape {
    bool Filled = false;
    /// Of the filling alone.
    float Opacity = 1;
    float Radius = 0;
    float Border = 0;
    Color BorderColor = Color::White;
    bool Shadow = false;
};

/// What a button or toggle tells its own widget and all below it.
struct WidgetState {
    bool On = false;
    bool Disabled = false;
};

/// How a widget looks, apart from its colour.
struct Look {
    enum class When { Always, On, Off, Enabled, Disabled };

    Ui::Shape Shape;
    /// The colour fades into this towards the bottom.
    std::optional<Color> BottomColor;
    /// In place of the colours, while the state is so.
    std::optional<Color> OnColor;
    std::optional<Color> OnBorderColor;
    std::optional<Color> DisabledColor;
    /// In other states the widget and its children keep their room but are not
    /// there.
    When Shows = When::Always;
};

/// A rectangle that is drawn, or that only groups others. Its alpha multiplies
/// into its children. Widgets are drawn and hit by panel depth, then by their
/// own depth, then in hierarchy order.
class Widget : public Element {
public:
    int Width() const;
    int Height() const;
    void SetWidth(int width) { Area().SetWidth(static_cast<float>(width)); }
    void SetHeight(int height) { Area().SetHeight(static_cast<float>(height)); }
    void SetDimensions(int width, int height);
    Vector2 Pivot() const { return Area().Pivot(); }
    void SetPivot(Vector2 pivot) { Area().SetPivot(pivot); }
    /// Takes the size of the picture or text.
    void MakePixelPerfect();
    /// Afterwards size and position are right.
    void UpdateNow() { Area().UpdateNow(); }
    void UpdateAnchors() { Area().UpdateAnchors(); }
    /// On a change of size, and when a picture arrives.
    Signal<>& DimensionsChanged() { return Area().Resized; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { Change(_color, color); }
    float Alpha() const { return _color.A; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }
    int Depth() const { return _depth; }
    void SetDepth(int depth) { Change(_depth, depth); }
    /// None until it has been drawn. A material in the next queue lies over this
    /// widget and under the later ones.
    std::optional<int> RenderQueue();

    const Look& GetLook() const { return _look; }
    Look& EditLook();
    /// Lights this widget and those below it: they take their "on" colours.
    void SetOn(bool on) { Change(_on, std::optional(on)); }
    bool IsOn() const { return _on.value_or(false); }
    void SetGreyedOut(bool greyedOut) { Change(_greyedOut, greyedOut); }
    /// A button's answer to the pointer: the widget darkens, and shrinks with its
    /// children, in the picture only.
    void SetFeedback(float shade, float scale);

    // For layout and drawing.

    /// The size of the content when it may be this wide.
    virtual Vector2 NaturalSize(float /*availableWidth*/) { return {}; }
    virtual bool IsVisible() const { return _look.Shape.Filled || _look.Shape.Border > 0; }
    /// Draws into the rectangle. The painter applies the alpha of the ancestors.
    virtual void Paint(Painter& painter, WidgetState state);
    WidgetState StateWithin(WidgetState outer) const { return {_on.value_or(outer.On), _greyedOut || outer.Disabled}; }
    bool ShowsIn(WidgetState state) const;
    float FeedbackScale() const { return _feedbackScale; }
    bool EndsBatch() const { return _endsBatch; }
    void SetDrawnQueue(int queue) { _queue = queue; }

protected:
    /// The colour at the top and at the bottom.
    std::pair<Color, Color> ColorsIn(WidgetState state) const;
    void PaintShape(Painter& painter, const Shape& shape, const Rect& area, WidgetState state) const;
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    Color _color = Color::White;
    int _depth = 0;
    Look _look;
    std::optional<bool> _on;
    bool _greyedOut = false;
    float _shade = 0;
    float _feedbackScale = 1;
    std::optional<int> _queue;
    bool _endsBatch = false;
};

DESCRIBE_ENUM(Look::When, Always, On, Off, Enabled, Disabled)

} // namespace Ui
