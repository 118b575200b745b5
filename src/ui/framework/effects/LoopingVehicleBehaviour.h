#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "kits/tween/Tween.h"

/// Drives its object along one route after another, chosen at random, with a stop at the third waypoint.
class LoopingVehicleBehaviour : public Component {
public:
    /// The children of each are its waypoints.
    std::vector<Handle<Transform>> TargetPathArray;
    /// Before every route but the first.
    float Delay = 0;
    float Duration = 10;
    float BusStopWaitTime = 0;
    /// The share of the route behind it. While it does not drive, this places it.
    float CurrentPoint = 0;
    bool StartTween = true;
    Ease StopEase = Ease::Linear;
    bool ClosePath = false;

private:
    void OnFrame() override;
    void StartPath();
    void OnWayPointChange(int wayPointIndex);

    std::vector<Vector3> _route;
    Tween _drive;
};
