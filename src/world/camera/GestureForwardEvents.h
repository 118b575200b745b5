#pragma once

#include "engine/scene/Component.h"

#include <functional>

class Gesture;

/// Passes the gestures that hit its object on to another, so that a piece's colliders can lie anywhere in its art.
class GestureForwardEvents : public Component {
public:
    Handle<SceneObject> target;
    bool onFingerTap = false;
    bool onFingerDrag = false;
    bool onFingerLongPress = false;
    bool onFingerHoldPress = false;
    bool onFingerPinch = false;
    bool onFingerTwist = false;
    bool onFingerUp = false;
    bool onFingerDown = false;

    /// Adds a forwarder to `from`, unless it has one.
    static void Connect(Handle<SceneObject> from, Handle<SceneObject> to, bool canTap = true, bool canDrag = true,
                        bool canLongPress = true, bool canHoldPress = true);

    void OnFingerTap(Ptr<Gesture> gesture) { Forward(onFingerTap, "OnFingerTap", gesture); }
    void OnFingerDrag(Ptr<Gesture> gesture) { Forward(onFingerDrag, "OnFingerDrag", gesture); }
    void OnFingerLongPress(Ptr<Gesture> gesture) { Forward(onFingerLongPress, "OnFingerLongPress", gesture); }
    void OnFingerHoldPress(Ptr<Gesture> gesture) { Forward(onFingerHoldPress, "OnFingerHoldPress", gesture); }
    void OnFingerPinch(Ptr<Gesture> gesture) { Forward(onFingerPinch, "OnFingerPinch", gesture); }
    void OnFingerTwist(Ptr<Gesture> gesture) { Forward(onFingerTwist, "OnFingerTwist", gesture); }
    void OnFingerUp(Ptr<Gesture> gesture) { Forward(onFingerUp, "OnFingerUp", gesture); }
    void OnFingerDown(Ptr<Gesture> gesture) { Forward(onFingerDown, "OnFingerDown", gesture); }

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
