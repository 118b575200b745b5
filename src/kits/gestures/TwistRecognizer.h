#pragma once

#include "kits/gestures/GestureRecognizer.h"

/// Two fingers that turn about each other, or the mouse moved sideways with its right button down.
class TwistRecognizer : public GestureRecognizer {
public:
    /// Degrees.
    float MinRotation = 3;
    float MouseDegreesPerCentimetre = 10;

    TwistRecognizer();
    void Step(const FingerList& fingers) override;

private:
    bool CanBegin(const FingerList& fingers) override;
    Ptr<Gesture> OnBegin(const FingerList& fingers) override;
    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override;

    Vector2 _lastSpan;
};
