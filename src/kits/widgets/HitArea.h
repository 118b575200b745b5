#pragma once

#include "engine/physics/BoxCollider.h"

namespace Ui {

/// The box collider through which touches reach a UI object, whatever its
/// alpha. Any box collider serves; this one takes the object's rectangle
/// whenever that changes, and the rays of the world do not see it.
class HitArea : public BoxCollider {
public:
    bool FollowsRectangle = true;
    /// A smaller rectangle is this large to the touch.
    Vector2 LeastSize;

    /// Gives the object a box collider unless it has one, and fits that to its
    /// rectangle.
    static Handle<BoxCollider> AddTo(const Handle<SceneObject>& object);
    void Fit();

protected:
    void OnEnable() override {}
    void OnDisable() override {}
};

} // namespace Ui
