#pragma once

#include "kits/gestures/GestureRecognizer.h"

/// Starts once the finger has moved beyond the tolerance, and raises an event in each frame in which it moves.
class DragRecognizer : public GestureRecognizer {
public:
    float MoveTolerance = 0.25f;

    DragRecognizer() : GestureRecognizer(Kind::Continuous, "OnFingerDrag") {}

private:
    bool CanBegin(const FingerList& fingers) override;
    Ptr<Gesture> OnBegin(const FingerList& fingers) override;
    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override;

    Vector2 _lastPosition;
};
