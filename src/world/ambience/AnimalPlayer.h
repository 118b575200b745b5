#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "kits/tween/Tween.h"
#include "runtime/Signal.h"

class Animator;
class Gesture;

/// A decorative animal, a bird for instance: after a random wait it flies in along one path, stays a random while
/// during which a tap on its collider makes it react, and flies out along another, again and again with the same
/// timing. Its colliders belong on the "Ignore Raycast" layer: it hears every tap and tests them itself, so that a
/// tap on it still reaches the game under it. Its animators hear "IsFlying" while it is on a path, and "Clicked" when
/// it is tapped.
class AnimalPlayer : public Component {
public:
    /// Waypoints of the flights, from where it stands; either may be empty.
    std::vector<Vector3> InPath, OutPath;
    /// Exclusive upper bounds, in whole seconds.
    int MaxSpawnTime = 0;
    int MaxStayTime = 0;
    /// Seconds of each flight.
    int Duration = 1;

    bool IsClickable() const { return _Clickable; }
    /// Whether a child's name holds the text, in any case.
    bool Contains(const std::string& name) const;
    /// Reacts when it can be tapped and the point shows one of its colliders.
    bool Press(Vector2 screenPoint);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnGesture(const Ptr<Gesture>& gesture);
    void SetFlying(bool flying);

    std::vector<Handle<Animator>> _Animator;
    Handle<Transform> _Self;
    bool _Clickable = false;
    TweenSequence _sequence;
    Subscription _taps;
};
