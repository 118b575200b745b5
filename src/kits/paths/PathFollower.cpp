#include "kits/paths/PathFollower.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/paths/PathRequester.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr float SamePlace = 0.02f;
/// A target that has moved farther than this is a new one, and the old path is of no use.
constexpr float Leap = 0.5f;

float FlatDistance(Vector3 a, Vector3 b)
{
    return (a - b).WithY(0).Magnitude();
}

}

void PathFollower::WalkTo(Vector3 position)
{
    if (!_marker)
        _marker = SceneObject::CreateTemplate("Destination");
    Target = _marker->GetTransform();
    Target->SetPosition(position);
}

void PathFollower::Stop()
{
    Target = nullptr;
    _path.reset();
    _plannedTarget.reset();
    _velocity = Vector3::Zero;
}

PathFollower::Status PathFollower::GetStatus() const
{
    if (!IsTargetSet())
        return Status::Idle;
    if (!_path || _awaitsPath || !IsPlanCurrent() || _next < _path->Points.size())
        return Status::Walking;
    return _path->ReachesTarget ? Status::Arrived : Status::Blocked;
}

void PathFollower::OnFrame()
{
    _velocity = Vector3::Zero;
    if (!IsTargetSet())
        return Stop();
    _sincePlan += Time::Delta();
    if (!IsPlanCurrent())
        Replan();
    if (_path && _next < _path->Points.size() && Time::Delta() > 0)
        Advance();
}

bool PathFollower::IsPlanCurrent() const
{
    return _plannedTarget && _plannedVersion == PathFinder::Version() &&
           FlatDistance(*_plannedTarget, GetTargetPosition()) < SamePlace;
}

void PathFollower::Replan()
{
    const Vector3 target = GetTargetPosition();
    const bool leapt = !_plannedTarget || FlatDistance(*_plannedTarget, target) > Leap;
    if (leapt)
        _path.reset();
    else if (_sincePlan < RepathRate && _plannedVersion == PathFinder::Version())
        return;
    _plannedTarget = target;
    _plannedVersion = PathFinder::Version();
    _sincePlan = 0;
    _awaitsPath = true;
    GetOrAddComponent<PathRequester>()->StartPath(Mover().Position(), target, Weak(this, &PathFollower::TakePath));
}

void PathFollower::TakePath(const WalkPath& path)
{
    _awaitsPath = false;
    if (!_plannedTarget)
        return;
    _path = path;
    // Who stands in the last node needs no detour over its middle.
    const Handle<PathFinder> finder = PathFinder::Active();
    const bool isAlmostThere =
        finder && path.Points.size() == 2 && finder->Graph().IsClear(Mover().Position(), path.Points.back(), 0);
    _next = isAlmostThere ? 1 : 0;
}

void PathFollower::SkipToFarthestVisible(Vector3 position)
{
    const Handle<PathFinder> finder = PathFinder::Active();
    if (!finder)
        return;
    const GridGraph& graph = finder->Graph();
    const float radius = std::min(Radius, graph.NodeSize() * 0.45f);
    while (_next + 1 < _path->Points.size() && graph.IsClear(position, _path->Points[_next + 1], radius))
        ++_next;
}

// It moves only along lines known to be clear. The body turns after them, and slows down while it lags.
void PathFollower::Advance()
{
    Transform& mover = Mover();
    const Vector3 position = mover.Position();
    SkipToFarthestVisible(position);
    _steeringPoint = _path->Points[_next].WithY(position.Y);

    const Vector3 heading = (_steeringPoint - position).Normalized();
    float pace = 1;
    if (Vector3::Distance(position, _steeringPoint) > SamePlace) {
        mover.SetRotation(Quaternion::RotateTowards(mover.Rotation(), Quaternion::LookRotation(heading),
                                                    TurningSpeed * Time::Delta()));
        pace = Math::Clamp(Vector3::Dot(mover.Forward(), heading), 0.05f, 1.0f);
    }
    const Vector3 reached = Vector3::MoveTowards(position, _steeringPoint, Speed * pace * Time::Delta());
    mover.SetPosition(reached);
    _velocity = (reached - position) / Time::Delta();
    if (reached == _steeringPoint)
        ++_next;
}

DESCRIBE(PathFollower)
{
    Base<Component>();
    FIELDS(Target, Root, Speed, TurningSpeed, Radius, RepathRate);
    Mark(OptionalReferences{{"Target", "Root"}});
}
