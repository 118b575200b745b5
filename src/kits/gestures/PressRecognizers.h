#pragma once

#include "kits/gestures/GestureRecognizer.h"

/// A finger that comes down and lifts in one place, with no widget come over it in between.
class TapRecognizer : public GestureRecognizer {
public:
    float MoveTolerance = 0.25f;
    /// Seconds; 0 is no limit.
    float MaxDuration = 1;

    TapRecognizer() : GestureRecognizer(Kind::Discrete, "OnFingerTap") {}

private:
    Ptr<Gesture> OnBegin(const FingerList&) override { return New<TapGesture>(); }
    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override;
};

/// A finger that rests in one place for a time.
class LongPressRecognizer : public GestureRecognizer {
public:
    float MoveTolerance = 0.25f;
    float Duration = 1;

    LongPressRecognizer() : GestureRecognizer(Kind::Discrete, "OnFingerLongPress") {}

private:
    Ptr<Gesture> OnBegin(const FingerList&) override { return New<LongPressGesture>(); }
    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override;
};

class FingerDownRecognizer : public GestureRecognizer {
public:
    FingerDownRecognizer() : GestureRecognizer(Kind::Discrete, "OnFingerDown") {}

private:
    Ptr<Gesture> OnBegin(const FingerList& fingers) override;
    GestureState OnRecognize(Gesture&, const FingerList&) override { return GestureState::Recognized; }
};

/// A finger that lifts, however far it has moved.
class FingerUpRecognizer : public GestureRecognizer {
public:
    FingerUpRecognizer() : GestureRecognizer(Kind::Discrete, "OnFingerUp") {}

private:
    Ptr<Gesture> OnBegin(const FingerList&) override { return New<FingerEvent>(); }
    GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) override;
};
