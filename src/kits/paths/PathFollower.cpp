#include "kits/paths/PathFollower.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/paths/PathRequester.h"
#include "runtime/reflection/Describe.h"

#include <cmath>

namespace {

constexpr float SamePlace = 0.02f;
/// A target that has moved farther than this is a new one, and the old path is of no use.
constexpr float Leap = 0.5f;

/// How far ahead someone standing on the way makes it plan a way round.
constexpr float LookAhead = 2.5f;
/// How far ahead it stops for someone standing in a narrow way.
constexpr float StopAhead = 0.3f;
/// Someone walking the same way nearer ahead than this is followed at her pace, and never closer than the least.
constexpr float FollowGap = 0.8f;
constexpr float LeastGap = 0.45f;
/// After this long held up behind someone who does not get on, it walks on regardless: two may hold each other up.
constexpr float MostHeldUp = 2.0f;

std::vector<PathFollower*> enabledFollowers;

float FlatDistance(Vector3 a, Vector3 b)
{
    return (a - b).WithY(0).Magnitude();
}

/// From the point to the segment, seen from above.
float FlatDistanceToSegment(Vector3 point, Vector3 from, Vector3 to)
{
    const Vector3 along = (to - from).WithY(0), offset = (point - from).WithY(0);
    const float length = along.SqrMagnitude();
    const float t = length > 0 ? Math::Clamp(Vector3::Dot(offset, along) / length, 0.0f, 1.0f) : 0;
    return (offset - along * t).Magnitude();
}

}

bool PathFollower::IsStanding() const
{
    return IsEnabled() && GetStatus() != Status::Walking;
}

std::vector<Vector3> PathFollower::StandingPlaces(const PathFollower* except)
{
    std::vector<Vector3> places;
    for (const PathFollower* follower : enabledFollowers)
        if (follower != except && follower->IsStanding())
            places.push_back(follower->Mover().Position());
    return places;
}

void PathFollower::OnEnable()
{
    enabledFollowers.push_back(this);
}

void PathFollower::OnDisable()
{
    std::erase(enabledFollowers, this);
    _velocity = Vector3::Zero;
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

void PathFollower::Replan(bool isCrowded)
{
    const Vector3 target = GetTargetPosition();
    const bool leapt = !_plannedTarget || FlatDistance(*_plannedTarget, target) > Leap;
    if (leapt)
        _path.reset();
    else if (_sincePlan < RepathRate && (isCrowded || _plannedVersion == PathFinder::Version()))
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
    // Who stands in the last node needs no detour over its middle, nor does one who can head for the second point
    // straight away: a new plan does not send it back to the middle of its node.
    const Handle<PathFinder> finder = PathFinder::Active();
    const float radius =
        finder ? (path.Points.size() == 2 ? 0 : std::min(Radius, finder->Graph().NodeSize() * 0.45f)) : 0;
    const bool headsOn =
        finder && path.Points.size() >= 2 && finder->Graph().IsClear(Mover().Position(), path.Points[1], radius);
    _next = headsOn ? 1 : 0;
}

void PathFollower::SkipToFarthestVisible(Vector3 position, std::span<const Vector3> standing)
{
    const Handle<PathFinder> finder = PathFinder::Active();
    if (!finder)
        return;
    const GridGraph& graph = finder->Graph();
    const float radius = std::min(Radius, graph.NodeSize() * 0.45f);
    while (_next + 1 < _path->Points.size() && graph.IsClear(position, _path->Points[_next + 1], radius) &&
           !IsInTheWay(position, _path->Points[_next + 1], standing, INFINITY))
        ++_next;
}

// Someone it already touches, or who stands at its goal, is not in the way: it walks off from the one, and the
// other is why it came.
bool PathFollower::IsInTheWay(Vector3 position, Vector3 point, std::span<const Vector3> standing, float reach) const
{
    const float clearance = 2 * Radius;
    const Vector3 goal = _path->Points.back();
    const Vector3 heading = (point - position).WithY(0);
    for (const Vector3 other : standing) {
        const float distance = FlatDistance(other, position);
        if (distance < clearance || distance > reach + clearance || FlatDistance(other, goal) < clearance ||
            Vector3::Dot(other - position, heading) <= 0)
            continue;
        if (FlatDistanceToSegment(other, position, point) < clearance)
            return true;
    }
    return false;
}

// Only those walking ahead on its line, and not towards it, count: two who meet head on would stop for each other.
float PathFollower::FollowingPace(Vector3 position, Vector3 heading) const
{
    float pace = 1;
    for (const PathFollower* other : enabledFollowers) {
        if (other == this || other->GetStatus() != Status::Walking)
            continue;
        const Vector3 offset = (other->Mover().Position() - position).WithY(0);
        const float ahead = Vector3::Dot(offset, heading);
        if (ahead <= 0 || ahead >= FollowGap || (offset - heading * ahead).Magnitude() >= 2 * Radius ||
            Vector3::Dot(other->Mover().Forward().WithY(0), heading) <= 0)
            continue;
        pace = std::min(pace, Math::Clamp((ahead - LeastGap) / (FollowGap - LeastGap), 0.0f, 1.0f));
    }
    return pace;
}

// It moves only along lines known to be clear. The body turns after them, and slows down while it lags.
void PathFollower::Advance()
{
    Transform& mover = Mover();
    const Vector3 position = mover.Position();
    const std::vector<Vector3> standing = StandingPlaces(this);
    SkipToFarthestVisible(position, standing);
    _steeringPoint = _path->Points[_next].WithY(position.Y);

    if (!standing.empty()) {
        const Vector3 after = _next + 1 < _path->Points.size() ? _path->Points[_next + 1] : _steeringPoint;
        if (!_awaitsPath && IsPlanCurrent() &&
            (IsInTheWay(position, _steeringPoint, standing, LookAhead) ||
             IsInTheWay(_steeringPoint, after.WithY(position.Y), standing, LookAhead)))
            Replan(true);
        if (IsInTheWay(position, _steeringPoint, standing, StopAhead) && _waited < MaxWait) {
            _waited += Time::Delta();
            return;
        }
        if (!IsInTheWay(position, _steeringPoint, standing, StopAhead))
            _waited = 0;
    }

    const Vector3 heading = (_steeringPoint - position).Normalized();
    float pace = 1;
    if (Vector3::Distance(position, _steeringPoint) > SamePlace) {
        mover.SetRotation(Quaternion::RotateTowards(mover.Rotation(), Quaternion::LookRotation(heading),
                                                    TurningSpeed * Time::Delta()));
        pace = Math::Clamp(Vector3::Dot(mover.Forward(), heading), 0.05f, 1.0f);
    }
    const float following = FollowingPace(position, heading);
    _heldUp = following > 0 ? 0 : _heldUp + Time::Delta();
    if (_heldUp <= MostHeldUp)
        pace = std::min(pace, following);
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
