/*
 * Reports a drag as one step per frame. OnBegin makes the first step the whole way since the
 * touch, and each later one runs from _lastPosition, so the steps add up to the total move.
 */
#include "kits/gestures/DragRecognizer.h"

#include "runtime/reflection/Describe.h"

bool DragRecognizer::CanBegin(const FingerList& fingers)
{
    return fingers.AverageDistanceFromStart() > ToPixels(MoveTolerance);
}

Ptr<Gesture> DragRecognizer::OnBegin(const FingerList& fingers)
{
    const auto drag = New<DragGesture>();
    _lastPosition = fingers.AveragePosition();
    drag->DeltaMove = _lastPosition - fingers.AverageStartPosition();
    return drag;
}

GestureState DragRecognizer::OnRecognize(Gesture& gesture, const FingerList& fingers)
{
    auto& drag = static_cast<DragGesture&>(gesture);
    // Taken before the fingers are counted, so the closing event has its own step too. Too few
    // fingers complete the drag; too many fail it.
    drag.DeltaMove = drag.Position - std::exchange(_lastPosition, drag.Position);
    if (fingers.Count() != RequiredFingerCount)
        return fingers.Count() < RequiredFingerCount ? GestureState::Recognized : GestureState::Failed;
    if (drag.DeltaMove != Vector2::Zero)
        RaiseEvent();
    return GestureState::InProgress;
}

DESCRIBE(DragRecognizer)
{
    Base<GestureRecognizer>();
    FIELDS(MoveTolerance);
}
