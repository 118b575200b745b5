/*
 * Runs a progress from 0 to 1 in 0.24 unscaled seconds after each enabling, from which Now works
 * out the pose.
 */
#include "kits/widgets/Entrance.h"

#include "engine/scene/Time.h"
#include "kits/tween/Ease.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

constexpr float Seconds = 0.24f;
constexpr float PopFrom = 0.85f;
constexpr float SlideFrom = 60;

} // namespace

Entrance::Pose Entrance::Now() const
{
    if (_progress >= 1 || Style == Kind::None || !IsEnabled())
        return {};
    const float eased = Evaluate(Ease::OutCubic, _progress);
    // OutBack passes 1 before settling, so the unclamped blend lets the pop grow briefly beyond
    // full size.
    return {eased, Style == Kind::Pop ? Math::LerpUnclamped(PopFrom, 1, Evaluate(Ease::OutBack, _progress)) : 1,
            Style == Kind::Slide ? SlideFrom * (1 - eased) : 0};
}

void Entrance::OnEnable()
{
    Element::OnEnable();
    _progress = 0;
}

void Entrance::OnFrame()
{
    // At 1 the value stops changing, so Change marks nothing more.
    Change(_progress, std::min(_progress + Time::UnscaledDelta() / Seconds, 1.0f));
}

} // namespace Ui

DESCRIBE(Ui::Entrance)
{
    Base<Ui::Element>();
    FIELDS(Style);
}
