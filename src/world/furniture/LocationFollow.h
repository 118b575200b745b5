#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Keeps its object where the target is, turned as the target is and then by `RotationOffset`. A piece of furniture on
/// a podium follows the podium's locator so; the piece enables this while it follows and disables it after.
class LocationFollow : public Component {
public:
    Handle<Transform> Target;
    /// Euler angles in degrees.
    Vector3 RotationOffset;

    /// Follows now; nothing while disabled or without a target.
    void Do();

private:
    void OnFrame() override;
};
