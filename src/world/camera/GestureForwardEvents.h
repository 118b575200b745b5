#pragma once

#include "engine/scene/Component.h"

class Gesture;

/// Passes the gestures that hit its object on to another, so that a piece's colliders can lie anywhere in its art.
class GestureForwardEvents : public Component {
public:
    Handle<SceneObject> Target;
    bool ForwardsTap = false;
    bool ForwardsDrag = false;
    bool ForwardsLongPress = false;
    bool ForwardsHoldPress = false;

    /// Adds a forwarder to `from`, unless it has one.
    static void Connect(Handle<SceneObject> from, Handle<SceneObject> to, bool canTap = true, bool canDrag = true,
                        bool canLongPress = true, bool canHoldPress = true);

    void OnFingerTap(Ptr<Gesture> gesture) { Forward(ForwardsTap, "OnFingerTap", gesture); }
    void OnFingerDrag(Ptr<Gesture> gesture) { Forward(ForwardsDrag, "OnFingerDrag", gesture); }
    void OnFingerLongPress(Ptr<Gesture> gesture) { Forward(ForwardsLongPress, "OnFingerLongPress", gesture); }
    void OnFingerHoldPress(Ptr<Gesture> gesture) { Forward(ForwardsHoldPress, "OnFingerHoldPress", gesture); }

private:
    void Forward(bool isOn, std::string_view message, const Ptr<Gesture>& gesture) const;
};
