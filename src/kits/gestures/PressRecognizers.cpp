/*
 * Decides, from the number of fingers, their movement and the elapsed time, when a tap, a long
 * press, a finger down or a finger up is recognised or fails. Each OnRecognize answers for one
 * frame and keeps no state of its own.
 */
#include "kits/gestures/PressRecognizers.h"

#include "runtime/reflection/Describe.h"

GestureState TapRecognizer::OnRecognize(Gesture& gesture, const FingerList& fingers)
{
    // Movement and cover are read from the gesture's fingers, since the list passed in is empty
    // once they have lifted. These tests come before the one for lifting, so a finger that strays
    // and lifts in the same frame still fails.
    const bool tookTooLong = MaxDuration > 0 && gesture.ElapsedTime > MaxDuration;
    // What came over the finger, a popup that opened before the release, takes the tap from what lies behind it.
    if (tookTooLong || gesture.Fingers.AnyCovered() || fingers.Count() > RequiredFingerCount ||
        gesture.Fingers.AverageDistanceFromStart() > ToPixels(MoveTolerance))
        return GestureState::Failed;
    return fingers.empty() ? GestureState::Recognized : GestureState::InProgress;
}

GestureState LongPressRecognizer::OnRecognize(Gesture& gesture, const FingerList& fingers)
{
    if (fingers.Count() != RequiredFingerCount || fingers.AverageDistanceFromStart() > ToPixels(MoveTolerance))
        return GestureState::Failed;
    // Recognised while the finger is still down; lifting it earlier changes the count and fails
    // above.
    return gesture.ElapsedTime >= Duration ? GestureState::Recognized : GestureState::InProgress;
}

Ptr<Gesture> FingerDownRecognizer::OnBegin(const FingerList&)
{
    const Ptr<Gesture> event = New<FingerEvent>();
    event->State = GestureState::Recognized;
    return event;
}

GestureState FingerUpRecognizer::OnRecognize(Gesture&, const FingerList& fingers)
{
    // With two fingers required, the first to lift is enough.
    return fingers.Count() < RequiredFingerCount ? GestureState::Recognized : GestureState::InProgress;
}

DESCRIBE(TapRecognizer)
{
    Base<GestureRecognizer>();
    FIELDS(MoveTolerance, MaxDuration);
}

DESCRIBE(LongPressRecognizer)
{
    Base<GestureRecognizer>();
    FIELDS(MoveTolerance, Duration);
}

DESCRIBE(FingerDownRecognizer)
{
    Base<GestureRecognizer>();
}

DESCRIBE(FingerUpRecognizer)
{
    Base<GestureRecognizer>();
}
