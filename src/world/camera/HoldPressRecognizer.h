#pragma once

#include "kits/gestures/GestureRecognizer.h"

class HoldPressGesture : public Gesture {};

/// Reports a resting finger in every frame, and is recognised when it has rested for `Duration`. Its message is
/// "OnHoldPress" unless the scene names another.
class HoldPressRecognizer : public GestureRecognizer {
public:
    float Duration = 1;
    float MoveTolerance = 0.5f;

    HoldPressRecognizer() : GestureRecognizer(Kind::Continuous, "OnHoldPress") {}

private:
    Ptr<Gesture> OnBegin(const FingerList&) override { return New<HoldPressGesture>(); }
    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override;
};
