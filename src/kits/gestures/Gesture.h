#pragma once

#include "engine/physics/Collider.h"

/// A touch on the screen, or the mouse with its left button down. Positions are screen pixels, y up.
struct Finger {
    /// The touch's id; -1 for the mouse.
    int Index = 0;
    Vector2 Position;
    Vector2 StartPosition;
    bool IsDown = true;
    /// A widget has lain over it since it came down, such as a popup that opened while it was held: the player lifts it
    /// from that, not from the world behind. A tap then fails; a drag and the lift itself go on as before.
    bool IsCovered = false;
};

/// Fingers in the order in which they came down.
struct FingerList : std::vector<Ptr<Finger>> {
    int Count() const { return static_cast<int>(size()); }
    Vector2 AveragePosition() const;
    Vector2 AverageStartPosition() const;
    float AverageDistanceFromStart() const;
    bool AnyCovered() const;
};

enum class GesturePhase { Started, Updated, Ended };
enum class GestureState { InProgress, Failed, Recognized };

/// One gesture, from its start to its end. The same object is delivered every time and changes in between, so it
/// can be kept and polled. Message handlers take a `Ptr` to it or to its subclass.
class Gesture : public Object {
public:
    /// Ended covers failure too.
    GesturePhase Phase = GesturePhase::Started;
    GestureState State = GestureState::InProgress;
    /// Unscaled seconds.
    float ElapsedTime = 0;
    FingerList Fingers;
    Vector2 Position;
    Vector2 StartPosition;

    /// The object on which it began.
    Handle<SceneObject> StartSelection;
    /// The object that is sent the gesture: the one it began on, for a gesture made in one place while that still
    /// shows (else the one hit last).
    Handle<SceneObject> Selection;
    /// The object that was under the finger at the last event, and where the ray met it.
    Handle<SceneObject> CurrentSelection;
    RaycastHit LastHit;
    /// Set by a handler that acted on it, such as one that hung, laid or put down something where it landed; those
    /// that hear of it later leave it be.
    bool Used = false;
};

class TapGesture : public Gesture {};
class LongPressGesture : public Gesture {};
/// A finger coming down or lifting.
class FingerEvent : public Gesture {};

class DragGesture : public Gesture {
public:
    /// The movement in this frame: zero while the finger rests.
    Vector2 DeltaMove;

    Vector2 TotalMove() const { return Position - StartPosition; }
};

class PinchGesture : public Gesture {
public:
    /// By how many pixels the gap between the fingers grew in this frame.
    float Delta = 0;
};

class TwistGesture : public Gesture {
public:
    /// Degrees turned counter-clockwise in this frame.
    float DeltaRotation = 0;
};
