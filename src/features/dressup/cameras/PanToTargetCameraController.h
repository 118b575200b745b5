#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Korrin::Services {
class QoxaFurniture;
}

/// Pans the boutique camera to a piece of furniture that is off screen, such as the nearest empty one that can take
/// a product the player is about to stock. There is one; a second destroys itself as it wakes.
class PanToTargetCameraController : public Component {
public:
    static constexpr float SettleDelay = 0.5f;

    static Handle<PanToTargetCameraController> Instance();

    /// The boutique camera's own target: while it is set, the camera's focus moves to it.
    Handle<Transform> Target() const;
    void SetTarget(const Handle<Transform>& target);

    /// Starts a pan to the nearest of them, unless it is on screen already.
    void PanToNearestFurniture(const std::vector<Ptr<Korrin::Services::QoxaFurniture>>& emptyFurnitures);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateFrame() override;

    Vector3 _lastCameraPosition;
    float _stopTime = 0;
};
