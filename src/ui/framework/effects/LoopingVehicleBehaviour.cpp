#include "ui/framework/effects/LoopingVehicleBehaviour.h"

#include "engine/scene/SceneObject.h"
#include "kits/tween/TweenPath.h"
#include "kits/tween/Tweens.h"
#include "runtime/Collections.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr int BusStopIndex = 2;

}

void LoopingVehicleBehaviour::OnFrame()
{
    if (StartTween) {
        if (!_drive)
            StartPath();
        CurrentPoint = _drive.ElapsedFraction();
    } else if (_drive) {
        _drive.Kill();
        CurrentPoint = 0;
    } else if (!_route.empty()) {
        GetTransform()->SetPosition(TweenPath(_route, ClosePath).PointAt(CurrentPoint));
    }
}

void LoopingVehicleBehaviour::StartPath()
{
    if (TargetPathArray.empty())
        return;
    const float delay = _route.empty() ? 0 : Delay;
    _route =
        Mapped(Random::Shared().Pick(TargetPathArray)->Children(), [](const auto& point) { return point->Position(); });
    GetTransform()->SetPosition(_route.at(0));
    _drive = Tweens::FollowPath(GetTransform(), {_route.begin() + 1, _route.end()}, Duration,
                                {.Closed = ClosePath, .FaceAlongPath = true})
                 .SetEase(StopEase)
                 .SetDelay(delay)
                 .OnWaypointChange(Weak(this, &LoopingVehicleBehaviour::OnWayPointChange));
}

void LoopingVehicleBehaviour::OnWayPointChange(int wayPointIndex)
{
    if (wayPointIndex != BusStopIndex)
        return;
    _drive.Pause();
    CallLater(BusStopWaitTime, [drive = _drive] { drive.Play(); });
}

DESCRIBE(LoopingVehicleBehaviour)
{
    Base<Component>();
    FIELDS(TargetPathArray, Delay, Duration, BusStopWaitTime, CurrentPoint, StartTween, StopEase, ClosePath);
}
