#pragma once

#include "engine/scene/Component.h"
#include "kits/tween/Ease.h"
#include "kits/tween/Tween.h"

class TweenWaypoints;

/// Drives its object along routes chosen by chance, one after another without end: a pause of `Delay` before each
/// but the first, a stop of `BusStopWaitTime` at each route's third waypoint. Clearing `StartTween` parks it at its
/// route's start, and from then on `CurrentPoint` places it along the route; setting it again starts a new route.
class LoopingVehicleBehaviour : public Component {
public:
    std::vector<Handle<TweenWaypoints>> TargetPathArray;
    float Delay = 0;
    float Duration = 10;
    float BusStopWaitTime = 0;
    /// From 0 to 1 along the present route.
    float CurrentPoint = 0;
    bool StartTween = true;
    Ease StopEase = Ease::Linear;
    bool ClosePath = false;

    /// Chooses a route and starts it after its pause.
    void StartPath();
    void OnWayPointChange(int wayPointIndex);
    void OnStepComplete();

protected:
    void OnFirstFrame() override;

private:
    void OnFrame() override;
    void StartRoute();
    void PlaceAtStart() const;

    Handle<TweenWaypoints> _TargetPath;
    Tween _Tweener;
    int _LoopCount = 0;
    bool _IsWaitingToStart = false;
};
