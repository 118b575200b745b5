#pragma once

#include "engine/scene/Component.h"

#include <functional>

class Gesture;

/// Passes the gestures that hit its object on to another, so that a piece's colliders can lie anywhere in its art.
class GestureForwardEvents : public Component {
public:
    Handle<SceneObject> Target;
    bool ForwardsTap = false;
    bool ForwardsDrag = false;
    bool ForwardsLongPress = false;
    bool ForwardsHoldPress = false;
    bool ForwardsPinch = false;
    bool ForwardsTwist = false;
    bool ForwardsUp = false;
    bool ForwardsDown = false;

    /// Adds a forwarder to `from`, unless it has one.
    static void Connect(Handle<SceneObject> from, Handle<SceneObject> to, bool canTap = true, bool canDrag = true,
                        bool canLongPress = true, bool canHoldPress = true);

    void OnFingerTap(Ptr<Gesture> gesture) { Forward(ForwardsTap, "OnFingerTap", gesture); }
    void OnFingerDrag(Ptr<Gesture> gesture) { Forward(ForwardsDrag, "OnFingerDrag", gesture); }
    void OnFingerLongPress(Ptr<Gesture> gesture) { Forward(ForwardsLongPress, "OnFingerLongPress", gesture); }
    void OnFingerHoldPress(Ptr<Gesture> gesture) { Forward(ForwardsHoldPress, "OnFingerHoldPress", gesture); }
    void OnFingerPinch(Ptr<Gesture> gesture) { Forward(ForwardsPinch, "OnFingerPinch", gesture); }
    void OnFingerTwist(Ptr<Gesture> gesture) { Forward(ForwardsTwist, "OnFingerTwist", gesture); }
    void OnFingerUp(Ptr<Gesture> gesture) { Forward(ForwardsUp, "OnFingerUp", gesture); }
    void OnFingerDown(Ptr<Gesture> gesture) { Forward(ForwardsDown, "OnFingerDown", gesture); }

private:
    void Forward(bool isOn, std::string_view message, const Ptr<Gesture>& gesture) const;
};

/// Turns the gestures that hit its object into callbacks, each given that object.
class GestureEventListener : public Component {
public:
    using VoidDelegate = std::function<void(Handle<SceneObject>)>;

    VoidDelegate onFingerDrag, onFingerPinch, onFingerTwist, onFingerTap, onFingerHoldPress, onFingerUp, onFingerDown;

    /// The listener of `object`, added when it has none.
    static Handle<GestureEventListener> Get(const Handle<SceneObject>& object);

    void OnFingerDrag(Ptr<Gesture>) { Call(onFingerDrag); }
    void OnFingerPinch(Ptr<Gesture>) { Call(onFingerPinch); }
    void OnFingerTwist(Ptr<Gesture>) { Call(onFingerTwist); }
    void OnFingerTap(Ptr<Gesture>) { Call(onFingerTap); }
    void OnFingerHoldPress(Ptr<Gesture>) { Call(onFingerHoldPress); }
    void OnFingerUp(Ptr<Gesture>) { Call(onFingerUp); }
    void OnFingerDown(Ptr<Gesture>) { Call(onFingerDown); }

private:
    void Call(const VoidDelegate& callback) const
    {
        if (callback)
            callback(GetObject());
    }
};
