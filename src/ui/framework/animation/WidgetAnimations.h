#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "ui/framework/animation/BaseAnimation.h"

namespace Ui {
class Label;
class Panel;
class Picture;
class Sprite;
class Widget;
}

namespace Common::Animation {

/// Blends one value of a widget: by default of the one on its own object.
template <class Widget, class V> class WidgetAnimation : public BlendAnimation {
public:
    Handle<Widget> Target;
    V StartValue{};
    V EndValue{};

protected:
    Handle<Widget> Animated() const { return Target ? Target : GetComponent<Widget>(); }
};

class CanvasFadeAnimation : public WidgetAnimation<Ui::Panel, float> {
    void Show(float blend) override;
    bool EndsOnEndValue() const override { return true; }
    bool LingersAtTheEnd() const override { return true; }
};

/// For images, pictures and labels alike. Its start colour shows as soon as it is played, also on an inactive object,
/// and it waits one frame more after its delay.
class ImageColorAnimation : public WidgetAnimation<Ui::Widget, Color> {
public:
    void Reset() override { Show(0); }

protected:
    void Show(float blend) override;
    Routine Animate() override;
};

/// The same blend, without the start shown early or the frame more.
class RawImageColorAnimation : public ImageColorAnimation {
public:
    void Reset() override {}

private:
    Routine Animate() override { return BlendAnimation::Animate(); }
};

class ImageFillAnimation : public WidgetAnimation<Ui::Sprite, float> {
    void Show(float blend) override;
};

/// The values are the x, y, width and height of the part of the texture that shows.
class RawImageRectAnimation : public WidgetAnimation<Ui::Picture, Vector4> {
    void Show(float blend) override;
};

/// Reveals the text that the label has when it is played.
class TextIterateAnimation : public BlendAnimation {
public:
    Handle<Ui::Label> Target;

    bool IsAnimating() const { return _isAnimating; }
    void SkipAnimation();

private:
    void Begin() override;
    void Show(float blend) override;
    Routine Animate() override;

    std::string _originalText;
    bool _isAnimating = false;
};

}
