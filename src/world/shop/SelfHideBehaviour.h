#pragma once

#include "engine/scene/Component.h"

#include <functional>

class BoxCollider;
class Collider;

/// Switches its object off the first frame its box meets the boutique grid's, so that a decoration of the template
/// that stands where the floor now lies goes away. Switching it on again arms it anew.
class SelfHideBehaviour : public Component {
public:
    /// Its own box, and the grid's, found when unset.
    Handle<BoxCollider> MyCollider;
    Handle<BoxCollider> HerCollider;
    /// The checks still to run; empty once the object has hidden itself.
    std::vector<std::function<void(const Handle<BoxCollider>&)>> CheckCollisionAction;

    void FindHer();
    /// Hides the object when the two world boxes meet.
    void CheckAndDisableSelf(const Handle<BoxCollider>& collider);

private:
    void OnEnable() override;
    void OnFrame() override;
};
