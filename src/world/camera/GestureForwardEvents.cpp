/*
 * Routes gesture messages that land on one object either to another object or into callbacks.
 * Connect sets up a forwarder whose switches decide which messages Forward passes on, while Get
 * hands out the listener that callers fill with callbacks.
 */
#include "world/camera/GestureForwardEvents.h"

#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "runtime/reflection/Describe.h"

void GestureForwardEvents::Connect(Handle<SceneObject> from, Handle<SceneObject> to, bool canTap, bool canDrag,
                                   bool canLongPress, bool canHoldPress)
{
    // Connecting again reuses the forwarder, so the new target and these four switches replace the
    // old ones. Pinch, twist, up and down keep what they had.
    const auto forward = from->GetOrAddComponent<GestureForwardEvents>();
    forward->target = std::move(to);
    forward->onFingerTap = canTap;
    forward->onFingerDrag = canDrag;
    forward->onFingerLongPress = canLongPress;
    forward->onFingerHoldPress = canHoldPress;
}

void GestureForwardEvents::Forward(bool isOn, std::string_view message, const Ptr<Gesture>& gesture) const
{
    // A forwarder aimed at its own object would receive its own message again and forward it
    // without end.
    if (isOn && target && target != GetObject())
        target->SendMessage(message, gesture);
}

Handle<GestureEventListener> GestureEventListener::Get(const Handle<SceneObject>& object)
{
    return object->GetOrAddComponent<GestureEventListener>();
}

DESCRIBE(GestureForwardEvents)
{
    Base<Component>();
    FIELDS(target, onFingerTap, onFingerDrag, onFingerLongPress, onFingerHoldPress, onFingerPinch, onFingerTwist,
           onFingerUp, onFingerDown);
    METHODS(OnFingerTap, OnFingerDrag, OnFingerLongPress, OnFingerHoldPress, OnFingerPinch, OnFingerTwist, OnFingerUp,
            OnFingerDown);
}

DESCRIBE(GestureEventListener)
{
    Base<Component>();
    METHODS(OnFingerDrag, OnFingerPinch, OnFingerTwist, OnFingerTap, OnFingerHoldPress, OnFingerUp, OnFingerDown);
}
