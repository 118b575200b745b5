/*
 * Turns a tweened number into label text or a sprite's fill: SetValue stores each new value and
 * hands it to the subclass's Show.
 */
#include "ui/framework/animation/TweenValue.h"

#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

void TweenValue::SetValue(float value)
{
    // Kept unrounded and unclamped, because Begin takes the next tween's From from it.
    _value = value;
    Show(value);
}

std::string TweenNumberText::ToNumber(float value)
{
    return std::to_string(Truncate(value));
}

void TweenNumberText::Show(float value)
{
    GetComponent<Ui::Label>()->SetText(ToNumber(value));
}

std::string TweenTimerText::ToTimer(float sec)
{
    // Each part keeps its own sign: -61 s reads "00:-01:-01".
    const auto part = [](int value) {
        return fmt::format("{}{:02}", value < 0 ? "-" : "", value < 0 ? -value : value);
    };
    // 59.2 s counts as 60 and reads "00:01:00". Hours do not wrap, so 100 hours read "100:00:00".
    const int seconds = RoundUp(sec);
    return part(seconds / 3600) + ":" + part(seconds / 60 % 60) + ":" + part(seconds % 60);
}

void TweenTimerText::Show(float value)
{
    GetComponent<Ui::Label>()->SetText(ToTimer(value));
}

void TweenUISpriteFilledValue::Show(float value)
{
    // From, To or an overshooting factor can take the value outside 0 to 1; only the fill is
    // clamped, not what GetValue returns.
    GetComponent<Ui::Sprite>()->SetFillAmount(Math::Clamp01(value));
}

DESCRIBE(TweenValue)
{
    Base<Ui::Tweener>();
    FIELDS(From, To);
}

DESCRIBE(TweenSimpleValue)
{
    Base<TweenValue>();
}

DESCRIBE(TweenNumberText)
{
    Base<TweenValue>();
}

DESCRIBE(TweenTimerText)
{
    Base<TweenValue>();
}

DESCRIBE(TweenUISpriteFilledValue)
{
    Base<TweenValue>();
}
