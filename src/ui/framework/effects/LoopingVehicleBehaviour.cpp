/*
 * Moves its object through a cycle of choosing a route, waiting, driving and finishing. StartPath
 * schedules StartRoute, which builds the tween, and the tween's step callback leads back to
 * StartPath. OnFrame watches the tween and the waiting flag, and begins a new cycle when
 * StartTween is set but neither is active.
 */
#include "ui/framework/effects/LoopingVehicleBehaviour.h"

#include "engine/scene/SceneObject.h"
#include "kits/tween/TweenWaypoints.h"
#include "kits/tween/Tweens.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

void LoopingVehicleBehaviour::OnFirstFrame()
{
    StartPath();
}

void LoopingVehicleBehaviour::StartPath()
{
    if (!StartTween || TargetPathArray.empty())
        return;
    _TargetPath = Random::Shared().Pick(TargetPathArray);
    PlaceAtStart();
    // Without this flag OnFrame would take the pause for a finished route and choose another at
    // every frame.
    _IsWaitingToStart = true;
    // The calls end with this component, so they may hold it.
    CallLater(_LoopCount == 0 ? 0 : Delay, [this] { StartRoute(); });
    // Counted after its use above, so with a Delay of 3 the waits are 0, 3, 3 and so on.
    ++_LoopCount;
}

void LoopingVehicleBehaviour::StartRoute()
{
    // The `begin() + 1` below needs at least one waypoint.
    if (!_TargetPath || _TargetPath->Waypoints.empty()) {
        _IsWaitingToStart = false;
        return;
    }
    const auto& waypoints = _TargetPath->Waypoints;
    // The vehicle stands on the first waypoint, so the tween's waypoints keep their numbers.
    _Tweener = Tweens::FollowPath(GetTransform(), std::vector(waypoints.begin() + 1, waypoints.end()), Duration,
                                  {.Closed = ClosePath, .FaceAlongPath = true})
                   .SetEase(StopEase)
                   .SetId(this)
                   .OnWaypointChange([this](int index) { OnWayPointChange(index); })
                   .OnStepComplete([this] { OnStepComplete(); });
    _IsWaitingToStart = false;
}

void LoopingVehicleBehaviour::OnWayPointChange(int wayPointIndex)
{
    if (wayPointIndex != 2)
        return;
    _Tweener.Pause();
    CallLater(BusStopWaitTime, [this] { _Tweener.Play(); });
}

void LoopingVehicleBehaviour::OnStepComplete()
{
    Tweens::Complete(this, false);
    _Tweener = {};
    StartPath();
}

void LoopingVehicleBehaviour::OnFrame()
{
    // While driving, CurrentPoint is written from the tween; with StartTween off and no tween
    // active, it is read to place the object.
    const bool driving = _Tweener.IsActive();
    if (!driving && StartTween && !_IsWaitingToStart)
        OnStepComplete();
    else if (driving && StartTween)
        CurrentPoint = _Tweener.ElapsedFraction();
    else if (driving) {
        Tweens::Pause(this);
        Tweens::Complete(this, false);
        _Tweener = {};
        PlaceAtStart();
    } else if (!StartTween && _TargetPath && !_TargetPath->Waypoints.empty())
        GetTransform()->SetPosition(_TargetPath->Path().PointAt(CurrentPoint));
}

void LoopingVehicleBehaviour::PlaceAtStart() const
{
    if (_TargetPath && !_TargetPath->Waypoints.empty())
        GetTransform()->SetPosition(_TargetPath->Waypoints.front());
}

DESCRIBE(LoopingVehicleBehaviour)
{
    Base<Component>();
    FIELDS(TargetPathArray, Delay, Duration, BusStopWaitTime, CurrentPoint, StartTween, StopEase, ClosePath);
}
