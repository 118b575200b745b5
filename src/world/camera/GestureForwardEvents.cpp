#include "world/camera/GestureForwardEvents.h"

#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "runtime/reflection/Describe.h"

void GestureForwardEvents::Connect(Handle<SceneObject> from, Handle<SceneObject> to, bool canTap, bool canDrag,
                                   bool canLongPress, bool canHoldPress)
{
    const auto forward = from->GetOrAddComponent<GestureForwardEvents>();
    forward->Target = std::move(to);
    forward->ForwardsTap = canTap;
    forward->ForwardsDrag = canDrag;
    forward->ForwardsLongPress = canLongPress;
    forward->ForwardsHoldPress = canHoldPress;
}

void GestureForwardEvents::Forward(bool isOn, std::string_view message, const Ptr<Gesture>& gesture) const
{
    if (isOn && Target && Target != GetObject())
        Target->SendMessage(message, gesture);
}

DESCRIBE(GestureForwardEvents)
{
    Base<Component>();
    FIELDS(Target, ForwardsTap, ForwardsDrag, ForwardsLongPress, ForwardsHoldPress);
    METHODS(OnFingerTap, OnFingerDrag, OnFingerLongPress, OnFingerHoldPress);
}
