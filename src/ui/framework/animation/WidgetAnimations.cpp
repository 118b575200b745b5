/*
 * Shows a blend value in a widget as transparency, colour, fill, part of a texture or length of
 * text. The text reveal alone keeps state between calls: Begin copies the label's text, Show
 * writes the beginning of that copy, and a flag tells SkipAnimation whether there is a reveal to
 * finish.
 */
#include "ui/framework/animation/WidgetAnimations.h"

#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "ui/framework/animation/OverLerp.h"

namespace Common::Animation {

void CanvasFadeAnimation::Show(float blend)
{
    Animated()->SetAlpha(OverLerp::Lerp(blend, StartValue, EndValue));
}

void ImageColorAnimation::Show(float blend)
{
    Animated()->SetColor(Color::Lerp(StartValue, EndValue, blend));
}

Routine ImageColorAnimation::Animate()
{
    co_yield Nothing{};
    co_yield BlendAnimation::Animate();
}

void ImageFillAnimation::Show(float blend)
{
    Animated()->SetFillAmount(Math::Lerp(StartValue, EndValue, blend));
}

void RawImageRectAnimation::Show(float blend)
{
    const auto part = [&](int i) { return OverLerp::Lerp(blend, StartValue[i], EndValue[i]); };
    Animated()->SetUvRect({part(0), part(1), part(2), part(3)});
}

void TextIterateAnimation::Begin()
{
    _isAnimating = true;
    _originalText = Target->Text();
}

void TextIterateAnimation::Show(float blend)
{
    const auto length = static_cast<float>(Strings::Length(_originalText));
    // Ten characters at blend 0.55 give 5.5, so five show. The clamp keeps the count within the
    // text when the curve overshoots.
    Target->SetText(Strings::Left(_originalText, RoundDown(Math::Clamp01(blend) * length)));
}

Routine TextIterateAnimation::Animate()
{
    co_yield RunPass();
    _isAnimating = false;
}

void TextIterateAnimation::SkipAnimation()
{
    // Stopped first, so the routine cannot shorten the text again. The flag lets only a running
    // reveal be completed; otherwise an old copy would replace the label's present text.
    Stop();
    if (std::exchange(_isAnimating, false))
        Show(1);
}

}

using namespace Common;
using namespace Common::Animation;

// The template WidgetAnimation is not named as a base, so its three fields are listed again for
// each animation built on it.
DESCRIBE(CanvasFadeAnimation)
{
    Base<BlendAnimation>();
    FIELDS(Target, StartValue, EndValue);
}

DESCRIBE(ImageColorAnimation)
{
    Base<BlendAnimation>();
    FIELDS(Target, StartValue, EndValue);
}

DESCRIBE(RawImageColorAnimation)
{
    Base<ImageColorAnimation>();
}

DESCRIBE(ImageFillAnimation)
{
    Base<BlendAnimation>();
    FIELDS(Target, StartValue, EndValue);
}

DESCRIBE(RawImageRectAnimation)
{
    Base<BlendAnimation>();
    FIELDS(Target, StartValue, EndValue);
}

DESCRIBE(TextIterateAnimation)
{
    Base<BlendAnimation>();
    FIELDS(Target);
    METHODS(SkipAnimation);
}
