#include "ui/framework/widgets/UIDragDetector.h"

#include "runtime/reflection/Describe.h"

namespace {

constexpr float MinUprightSwipe = 100;

float Accumulate(float total, float step)
{
    return (total > 0) == (step > 0) ? total + step : step;
}

}

void UIDragDetector::OnPress(bool isDown)
{
    _isDown = isDown;
    const Vector2 total = std::exchange(_total, {});
    const Vector2 step = std::exchange(_lastStep, {});
    if (isDown) {
        OnPressDown.Raise();
        return;
    }
    _released = total;
    if (std::abs(step.X) > _minSwipeValue)
        (step.X > 0 ? OnDragRight : OnDragLeft).Raise(step.X);
    else if (std::abs(total.Y) > MinUprightSwipe)
        (total.Y > 0 ? OnDragDown : OnDragUp).Raise(step.Y);
}

void UIDragDetector::OnDrag(Vector2 delta)
{
    if (!_isDown)
        return;
    _total = {Accumulate(_total.X, delta.X), Accumulate(_total.Y, delta.Y)};
    _lastStep = delta;
    OnDraging.Raise(delta);
}

DESCRIBE(UIDragDetector)
{
    Base<Component>();
}
