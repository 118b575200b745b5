/*
 * Gathers the steps of a drag between a press and its release, and picks at most one swipe signal
 * at the release. Sideways is tested first, so it wins when both directions would qualify.
 */
#include "ui/framework/widgets/UIDragDetector.h"

#include "runtime/reflection/Describe.h"

namespace {

constexpr float MinUprightSwipe = 100;

// A step against the total starts it afresh: 30 and then -5 gives -5, not 25.
float Accumulate(float total, float step)
{
    return (total > 0) == (step > 0) ? total + step : step;
}

}

void UIDragDetector::OnPress(bool isDown)
{
    _isDown = isDown;
    if (isDown) {
        _total = {};
        OnPressDown.Raise();
        return;
    }
    if (_lastStep.X > _minSwipeValue)
        OnDragRight.Raise(_lastStep.X);
    else if (_lastStep.X < -_minSwipeValue)
        OnDragLeft.Raise(_lastStep.X);
    else if (_total.Y > MinUprightSwipe)
        OnDragDown.Raise(_lastStep.Y);
    else if (_total.Y < -MinUprightSwipe)
        OnDragUp.Raise(_lastStep.Y);
    _total = {};
    // A press clears the total alone, so without this a later press and release with no drag would
    // repeat the sideways swipe.
    _lastStep = {};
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
