/*
 * Turns the changing gap between two fingers, or the mouse wheel, into one continuous gesture
 * measured in pixels. Fingers come in through CanBegin and OnBegin, while Step begins a wheel
 * gesture itself, without fingers. OnRecognize tells the two apart by that empty finger list.
 */
#include "kits/gestures/PinchRecognizer.h"

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "kits/gestures/GestureSystem.h"
#include "runtime/reflection/Describe.h"

namespace {

/// How quickly a notch is used up, per second.
constexpr float WheelRate = 18;

float Gap(const FingerList& fingers, Vector2 Finger::* point = &Finger::Position)
{
    return Vector2::Distance(*fingers.front().*point, *fingers.back().*point);
}

}

PinchRecognizer::PinchRecognizer() : GestureRecognizer(Kind::Continuous, "OnFingerPinch")
{
    RequiredFingerCount = 2;
}

void PinchRecognizer::Step(const FingerList& fingers)
{
    GestureRecognizer::Step(fingers);
    const Vector2 mouse = Input::MousePosition();
    if (Input::Wheel() == 0 || !GestureSystem::Accepts(0, mouse))
        return;
    // Notches that arrive during a gesture add to what is left. Without a gesture, the rest of an
    // earlier one is discarded.
    _wheelPixelsLeft = (Current() ? _wheelPixelsLeft : 0) + Input::Wheel() * ToPixels(WheelDistance);
    if (!Current())
        Begin(New<PinchGesture>(), mouse, mouse);
}

bool PinchRecognizer::CanBegin(const FingerList& fingers)
{
    return std::abs(Gap(fingers) - Gap(fingers, &Finger::StartPosition)) > ToPixels(MinDistance);
}

Ptr<Gesture> PinchRecognizer::OnBegin(const FingerList& fingers)
{
    // Measured from here on, so the distance spent on passing MinDistance is not reported as a
    // first jump.
    _lastGap = Gap(fingers);
    return New<PinchGesture>();
}

GestureState PinchRecognizer::OnRecognize(Gesture& gesture, const FingerList& fingers)
{
    auto& pinch = static_cast<PinchGesture&>(gesture);
    const bool byWheel = pinch.Fingers.empty();
    pinch.Delta = 0;
    if (byWheel ? _wheelPixelsLeft == 0 : fingers.Count() != RequiredFingerCount)
        return GestureState::Recognized;
    // Positive when the fingers part: a gap that goes from 100 to 130 pixels gives 30.
    pinch.Delta = byWheel ? TakeFromWheel() : Gap(fingers) - std::exchange(_lastGap, Gap(fingers));
    if (pinch.Delta != 0)
        RaiseEvent();
    return GestureState::InProgress;
}

float PinchRecognizer::TakeFromWheel()
{
    // At 60 frames a second the share is 1 - exp(-0.3), about 0.26, so 100 pixels yield 26, then
    // 19, and so on. Below a quarter pixel the whole rest goes, which brings the remainder to
    // exactly 0, the value that ends the gesture in OnRecognize.
    const float share = std::abs(_wheelPixelsLeft) < 0.25f ? 1 : 1 - std::exp(-WheelRate * Time::UnscaledDelta());
    const float pixels = _wheelPixelsLeft * share;
    _wheelPixelsLeft -= pixels;
    return pixels;
}

DESCRIBE(PinchRecognizer)
{
    Base<GestureRecognizer>();
    FIELDS(MinDistance, WheelDistance);
}
