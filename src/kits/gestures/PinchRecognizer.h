#pragma once

#include "kits/gestures/GestureRecognizer.h"

/// Two fingers that part or close, or the mouse wheel, whose notches are spread over a few frames.
class PinchRecognizer : public GestureRecognizer {
public:
    float MinDistance = 0.25f;
    /// How far the fingers part for one notch of the wheel.
    float WheelDistance = 0.25f;

    PinchRecognizer();
    void Step(const FingerList& fingers) override;

private:
    bool CanBegin(const FingerList& fingers) override;
    Ptr<Gesture> OnBegin(const FingerList& fingers) override;
    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override;
    float TakeFromWheel();

    float _lastGap = 0;
    float _wheelPixelsLeft = 0;
};
