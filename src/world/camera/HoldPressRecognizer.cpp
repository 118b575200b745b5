/*
 * Decides in each frame whether a resting finger is still held, has been held long enough or has
 * failed.
 */
#include "world/camera/HoldPressRecognizer.h"

#include "runtime/reflection/Describe.h"

GestureState HoldPressRecognizer::OnRecognize(Gesture& gesture, const FingerList& fingers)
{
    if (fingers.Count() != RequiredFingerCount)
        return GestureState::Failed;
    // Time is tested before movement, so drift no longer matters in the frame that reaches
    // Duration.
    if (gesture.ElapsedTime >= Duration)
        return GestureState::Recognized;
    if (fingers.AverageDistanceFromStart() > ToPixels(MoveTolerance))
        return GestureState::Failed;
    RaiseEvent();
    return GestureState::InProgress;
}

DESCRIBE(HoldPressRecognizer)
{
    Base<GestureRecognizer>();
    FIELDS(Duration, MoveTolerance);
}
