/*
 * Turns the changing direction between two fingers, or sideways mouse movement under the right
 * button, into one continuous gesture in degrees. The base begins the finger kind through CanBegin
 * and OnBegin, while Step begins the mouse kind without fingers, and OnRecognize chooses its
 * source by that empty list.
 */
#include "kits/gestures/TwistRecognizer.h"

#include "engine/input/Input.h"
#include "kits/gestures/GestureSystem.h"
#include "runtime/reflection/Describe.h"

namespace {

Vector2 Span(const FingerList& fingers, Vector2 Finger::* point = &Finger::Position)
{
    return *fingers.back().*point - *fingers.front().*point;
}

}

TwistRecognizer::TwistRecognizer() : GestureRecognizer(Kind::Continuous, "OnFingerTwist")
{
    RequiredFingerCount = 2;
}

void TwistRecognizer::Step(const FingerList& fingers)
{
    GestureRecognizer::Step(fingers);
    const Vector2 mouse = Input::MousePosition();
    // Only the frame of the press counts, so a button pressed during another twist starts nothing
    // when that one ends.
    if (!Current() && Input::WasPressed(MouseButton::Right) && GestureSystem::Accepts(0, mouse))
        Begin(New<TwistGesture>(), mouse, mouse);
}

bool TwistRecognizer::CanBegin(const FingerList& fingers)
{
    // The angle has no sign here, so a turn either way can begin the gesture.
    return Vector2::Angle(Span(fingers, &Finger::StartPosition), Span(fingers)) > MinRotation;
}

Ptr<Gesture> TwistRecognizer::OnBegin(const FingerList& fingers)
{
    // The degrees that it took to pass MinRotation are left out of the first change.
    _lastSpan = Span(fingers);
    return New<TwistGesture>();
}

GestureState TwistRecognizer::OnRecognize(Gesture& gesture, const FingerList& fingers)
{
    auto& twist = static_cast<TwistGesture&>(gesture);
    const bool byMouse = twist.Fingers.empty();
    twist.DeltaRotation = 0;
    if (byMouse ? !Input::IsHeld(MouseButton::Right) : fingers.Count() != RequiredFingerCount)
        return GestureState::Recognized;
    if (byMouse) {
        twist.Position = Input::MousePosition();
        // At a density of 96, 96 pixels are 2.54 centimetres, which turn by 25.4 degrees at the
        // default rate.
        twist.DeltaRotation = GestureSystem::PixelsToCentimetres(Input::MouseDelta().X) * MouseDegreesPerCentimetre;
    } else {
        twist.DeltaRotation = Vector2::SignedAngle(std::exchange(_lastSpan, Span(fingers)), Span(fingers));
    }
    // Fingers or a mouse at rest keep the gesture going without an event.
    if (twist.DeltaRotation != 0)
        RaiseEvent();
    return GestureState::InProgress;
}

DESCRIBE(TwistRecognizer)
{
    Base<GestureRecognizer>();
    FIELDS(MinRotation, MouseDegreesPerCentimetre);
}
