#include "kits/paths/PathFollower.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/paths/PathRequester.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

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

/// Walkers farther off than this are not looked at, nor meetings later than the horizon, in seconds.
constexpr float AvoidReach = 3.0f;
constexpr float Horizon = 2.0f;
/// What two who pass each other keep between them beyond their radii.
constexpr float Margin = 0.16f;
/// How long it walks on regardless after it has been held up by walkers for too long.
constexpr float WalksOn = 1.0f;
/// Cosines of the angles within which another walks the same way, or comes the opposite way.
constexpr float SameWay = 0.7f;
constexpr float HeadOn = -0.8f;
/// How far ahead a step aside must be clear of walls and furniture.
constexpr float StepAside = 0.3f;
/// How deep two who stand may touch before one makes room, how far she looks for it, and her share of the pace.
constexpr float Touching = 0.04f;
/// Seconds that one who has already waited in front of someone standing in a narrow way is kept out before it
/// squeezes past her.
constexpr float SqueezesAfter = 0.25f;
/// How near two come at the least, as a share of their radii together: their shoulders may touch, not their bodies.
/// Only nearer do two who stand make room, so that one kept so near is not sent off.
constexpr float LeastApart = 0.82f;
constexpr float RoomReach = 1.0f;
constexpr float RoomPace = 0.6f;
/// How long one on her way must have stopped before she makes room: holding still to let another pass is brief.
constexpr float StoppedLong = 0.25f;
/// Metres a second below which one held up by others counts as stopped.
constexpr float Creeping = 0.05f;
/// The longest it waits, on top of its usual wait, for those who step aside for it; how soon after the last who asked
/// one who stepped aside goes back, and how far she strays at most from where she stood.
constexpr float MostAwaitedAside = 2.0f;
constexpr float StepsBackAfter = 1.0f;
constexpr float MostAside = 1.0f;
/// How near its goal it waits for one who is still there to leave, and for how long at most: one who has just given
/// up a spot may stand on it a few seconds more before she walks off.
constexpr float GoalWaitReach = 1.2f;
constexpr float MostGoalWait = 4.0f;
/// How near the end of its way one who is kept from it, while somebody stands there, has arrived: a member of staff
/// sent to a shopper stands in front of her, a shopper whose spot is still taken stands beside it.
constexpr float ArrivesShort = 0.5f;

/// How far it must have got from where it was since, to count as getting somewhere: stepping to and fro at the edge
/// of others, or round a shoulder and back, does not.
constexpr float Progress = 0.3f;

/// Degrees off the way, towards the side that it prefers when positive, and the share of its pace: the ways that it
/// may take to avoid another. Standing still is the last.
constexpr std::array<std::pair<float, float>, 21> Courses{{
    {0, 1},     {15, 1},     {-15, 1},   {30, 1},     {-30, 1},   {45, 1},     {-45, 1},
    {60, 1},    {-60, 1},    {80, 1},    {-80, 1},    {0, 0.5f},  {15, 0.5f},  {-15, 0.5f},
    {30, 0.5f}, {-30, 0.5f}, {45, 0.5f}, {-45, 0.5f}, {60, 0.5f}, {-60, 0.5f}, {0, 0},
}};

std::vector<PathFollower*> enabledFollowers;

/// Seen from above.
Vector3 RightOf(Vector3 heading)
{
    return Vector3::Cross(Vector3::Up, heading);
}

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
    return IsEnabled() && (GetStatus() != Status::Walking || _holdsStill);
}

std::vector<Vector3> PathFollower::StandingPlaces(const PathFollower* except)
{
    std::vector<Vector3> places;
    for (const PathFollower* follower : enabledFollowers)
        if (follower != except && follower->KeepsApart && follower->IsStanding())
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
    _roomAt.reset();
    _stoodAt.reset();
    _stepsBack = false;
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
    _holdsStill = false;
    _squeezes = false;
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
    if (!IsTargetSet()) {
        Stop();
        return MakeRoom(true);
    }
    _sincePlan += Time::Delta();
    if (!IsPlanCurrent())
        Replan();
    if (_path && _next < _path->Points.size() && Time::Delta() > 0) {
        Advance();
        WatchProgress();
    } else
        _stuckFor = 0;
    MakeRoom(_velocity.Magnitude() < Creeping);
}

// Who came first keeps her place, so that one at her spot is not pushed off it by one who walks in after; of two who
// came at once, the one first enabled.
void PathFollower::MakeRoom(bool stopped)
{
    if (Time::Delta() <= 0)
        return;
    if (!stopped) {
        _stoodSince = -1;
        _roomAt.reset();
        _faceAgain.reset();
        _stoodAt.reset();
        _stepsBack = false;
        return;
    }
    const float now = Time::SinceStart();
    if (_stoodSince < 0)
        _stoodSince = now;
    if (!IsStanding() && now - _stoodSince < StoppedLong && !_roomAt)
        return;
    Transform& mover = Mover();
    const Vector3 position = mover.Position();
    if (!_roomAt) {
        const auto crowding = std::ranges::find_if(enabledFollowers, [&](const PathFollower* other) {
            if (other == this || other->_stoodSince < 0 || !KeepsApart || !other->KeepsApart)
                return false;
            const float came = other->StoodSince();
            const bool first = came < _stoodSince ||
                               (came == _stoodSince &&
                                std::ranges::find(enabledFollowers, other) < std::ranges::find(enabledFollowers, this));
            return first &&
                   FlatDistance(other->Mover().Position(), position) <
                       std::min(Radius + other->Radius - Touching, LeastApart * (Radius + other->Radius)) - 1e-3f;
        });
        if (crowding != enabledFollowers.end()) {
            _roomAt = NearestRoom(position, position - (*crowding)->Mover().Position());
            _stepsBack = false;
            if (_roomAt && !_faceAgain)
                _faceAgain = mover.Rotation();
        }
    }
    if (!_roomAt && _stoodAt && IsStanding())
        StepBack();
    if (!_roomAt) {
        if (_faceAgain) {
            mover.SetRotation(Quaternion::RotateTowards(mover.Rotation(), *_faceAgain, TurningSpeed * Time::Delta()));
            if (mover.Rotation() == *_faceAgain)
                _faceAgain.reset();
        }
        return;
    }
    const Vector3 to = _roomAt->WithY(position.Y), direction = (to - position).Normalized();
    if (direction != Vector3::Zero)
        mover.SetRotation(Quaternion::RotateTowards(mover.Rotation(), Quaternion::LookRotation(direction),
                                                    TurningSpeed * Time::Delta()));
    const Vector3 free = Vector3::MoveTowards(position, to, Speed * RoomPace * Time::Delta());
    const Vector3 reached = KeepOut(position, free, false);
    mover.SetPosition(reached);
    _velocity = (reached - position) / Time::Delta();
    // Another may have come into the room since: it looks again.
    if (reached == to && _stepsBack)
        _stoodAt.reset();
    if (reached == to || reached == position)
        _roomAt.reset(), _stepsBack = false;
}

// Away from the walker's way, on the side of it where it stands, else on the walker's left: she steps round on her
// right. A step aside from where it already stands aside strays no farther.
bool PathFollower::MakeWayFor(const PathFollower& walker, Vector3 from, Vector3 to)
{
    if (!KeepsApart || !IsStanding() || Time::Delta() <= 0)
        return false;
    _askedAt = Time::SinceStart();
    if (_roomAt && !_stepsBack)
        return true;
    const Vector3 position = Mover().Position();
    const Vector3 along = (to - from).WithY(0).Normalized(), offset = (position - from).WithY(0);
    const Vector3 side = offset - along * Vector3::Dot(offset, along);
    const Vector3 away = side.Magnitude() > 0.05f ? side : -RightOf(along);
    const std::optional<Vector3> room = NearestRoom(position, away, Way{from, to, Radius + walker.Radius + SamePlace});
    if (!room || (_stoodAt && FlatDistance(*room, _stoodAt->Position) > MostAside))
        return false;
    if (!_stoodAt)
        _stoodAt =
            Place{position, Mover().Rotation(), IsTargetSet() ? std::optional(GetTargetPosition()) : std::nullopt};
    if (!_faceAgain)
        _faceAgain = Mover().Rotation();
    _roomAt = room;
    _stepsBack = false;
    return true;
}

// Not once it has been given somewhere else to go, nor after it has been moved off elsewhere, nor while anyone is
// still near the place.
void PathFollower::StepBack()
{
    const std::optional<Vector3> target = IsTargetSet() ? std::optional(GetTargetPosition()) : std::nullopt;
    if (target.has_value() != _stoodAt->Target.has_value() ||
        (target && FlatDistance(*target, *_stoodAt->Target) > SamePlace) ||
        FlatDistance(Mover().Position(), _stoodAt->Position) > 2 * MostAside) {
        _stoodAt.reset();
        return;
    }
    if (Time::SinceStart() - _askedAt < StepsBackAfter)
        return;
    const bool clear = std::ranges::none_of(enabledFollowers, [&](const PathFollower* other) {
        return other != this && other->KeepsApart &&
               FlatDistance(other->Mover().Position(), _stoodAt->Position) < Radius + other->Radius + Margin;
    });
    if (!clear)
        return;
    _roomAt = _stoodAt->Position;
    _faceAgain = _stoodAt->Facing;
    _stepsBack = true;
}

bool PathFollower::AwaitsStepAside()
{
    if (_awaitedAside >= MostAwaitedAside)
        return false;
    _awaitedAside += Time::Delta();
    return true;
}

// The same ones as `IsInTheWay` finds.
bool PathFollower::AskAside(Vector3 position, Vector3 point, float reach)
{
    const float clearance = 2 * Radius;
    const Vector3 goal = _path->Points.back();
    const Vector3 heading = (point - position).WithY(0);
    bool asked = false;
    for (PathFollower* other : enabledFollowers) {
        if (other == this || !other->KeepsApart || !other->IsStanding())
            continue;
        const Vector3 at = other->Mover().Position();
        const float distance = FlatDistance(at, position);
        if (distance < clearance || distance > reach + clearance || FlatDistance(at, goal) < clearance ||
            Vector3::Dot(at - position, heading) <= 0 || FlatDistanceToSegment(at, position, point) >= clearance)
            continue;
        asked = other->MakeWayFor(*this, position, point + heading.Normalized() * RoomReach) || asked;
    }
    return asked;
}

// The nearest ring first, and on it the way most straight away from the one it stands in.
std::optional<Vector3> PathFollower::NearestRoom(Vector3 position, Vector3 away, const std::optional<Way>& offWay) const
{
    const Handle<PathFinder> finder = PathFinder::Active();
    if (!finder)
        return std::nullopt;
    const GridGraph& graph = finder->Graph();
    const float radius = std::min(Radius, graph.NodeSize() * 0.45f);
    away = away.WithY(0);
    const Vector3 heading = away.SqrMagnitude() > 1e-6f ? away.Normalized() : Mover().Right().WithY(0).Normalized();
    constexpr int Ways = 16;
    for (float reach = 2 * Radius; reach <= RoomReach; reach += 0.1f) {
        std::optional<Vector3> best;
        float straightest = -2;
        for (int way = 0; way < Ways; ++way) {
            const float angle = 2 * std::numbers::pi_v<float> * way / Ways;
            const Vector3 direction = heading * std::cos(angle) + RightOf(heading) * std::sin(angle);
            const Vector3 place = position + direction * reach;
            const bool free = std::ranges::none_of(enabledFollowers, [&](const PathFollower* other) {
                return other != this && other->IsEnabled() &&
                       FlatDistance(other->Mover().Position(), place) < Radius + other->Radius;
            });
            if (free && std::cos(angle) > straightest &&
                (!offWay || FlatDistanceToSegment(place, offWay->From, offWay->To) >= offWay->Clearance) &&
                graph.IsClear(position, place, radius) && PathFinder::NearestNode(place).IsWalkable) {
                straightest = std::cos(angle);
                best = place;
            }
        }
        if (best)
            return best;
    }
    return std::nullopt;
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
    // straight away: a new plan does not send it back to the middle of its node. Only walls and furniture count here.
    // Those who stand beside the way are for the waiting and squeezing past; the middle would only lead to the same way
    // past them, and the plans made every half second while they stand there would walk it to and fro for good.
    const Handle<PathFinder> finder = PathFinder::Active();
    const float radius =
        finder ? (path.Points.size() == 2 ? 0 : std::min(Radius, finder->Graph().NodeSize() * 0.45f)) : 0;
    const bool headsOn =
        finder && path.Points.size() >= 2 && finder->Graph().IsClear(Mover().Position(), path.Points[1], radius, true);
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

// The one it waits for is not the one it walks to: a target that moves with somebody is where she is.
bool PathFollower::IsGoalTaken(Vector3 goal) const
{
    return std::ranges::any_of(enabledFollowers, [&](const PathFollower* other) {
        if (other == this || !other->KeepsApart ||
            (Target && Target->IsInside(other->Root ? other->Root : other->GetTransform())))
            return false;
        return FlatDistance(other->Mover().Position(), goal) < Radius + other->Radius + Margin;
    });
}

bool PathFollower::WaitsForGoal(Vector3 position)
{
    const Vector3 goal = _path->Points.back();
    const float toGoal = FlatDistance(position, goal);
    if (!WaitWhileGoalTaken || toGoal >= GoalWaitReach || toGoal < Radius) {
        _goalWaited = 0;
        return false;
    }
    if (!IsGoalTaken(goal)) {
        _goalWaited = 0;
        return false;
    }
    _goalWaited += Time::Delta();
    return _goalWaited <= MostGoalWait;
}

// Only those walking ahead on its line, and not towards it, count: two who meet head on would stop for each other.
float PathFollower::FollowingPace(Vector3 position, Vector3 heading) const
{
    float pace = 1;
    for (const PathFollower* other : enabledFollowers) {
        if (other == this || other->IsStanding())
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
    const bool waitedForGoal = _goalWaited > 0 && _goalWaited <= MostGoalWait;
    if (WaitsForGoal(position)) {
        _holdsStill = true;
        return;
    }
    if (waitedForGoal)
        _holdsStill = false;

    if (!standing.empty()) {
        const Vector3 after = _next + 1 < _path->Points.size() ? _path->Points[_next + 1] : _steeringPoint;
        if (!_awaitsPath && IsPlanCurrent() &&
            (IsInTheWay(position, _steeringPoint, standing, LookAhead) ||
             IsInTheWay(_steeringPoint, after.WithY(position.Y), standing, LookAhead)))
            Replan(true);
        if (IsInTheWay(position, _steeringPoint, standing, StopAhead) && _waited < MaxWait) {
            if (!AskAside(position, _steeringPoint, StopAhead) || !AwaitsStepAside())
                _waited += Time::Delta();
            return;
        }
        if (!IsInTheWay(position, _steeringPoint, standing, StopAhead))
            _waited = 0, _awaitedAside = 0;
        _squeezes = _squeezes || _waited >= MaxWait;
    }

    const Vector3 heading = (_steeringPoint - position).Normalized();
    const float following = FollowingPace(position, heading);
    _heldUp = following > 0 ? 0 : _heldUp + Time::Delta();
    const Course course = AvoidWalkers(position, heading, _heldUp <= MostHeldUp ? following : 1);
    float pace = course.Pace;
    if (Vector3::Distance(position, _steeringPoint) > SamePlace) {
        mover.SetRotation(Quaternion::RotateTowards(mover.Rotation(), Quaternion::LookRotation(course.Direction),
                                                    TurningSpeed * Time::Delta()));
        pace = std::min(pace, Math::Clamp(Vector3::Dot(mover.Forward(), course.Direction), 0.05f, 1.0f));
    }
    const float step = Speed * pace * Time::Delta();
    const Vector3 free = course.Direction == heading ? Vector3::MoveTowards(position, _steeringPoint, step)
                                                     : position + course.Direction * step;
    const Vector3 reached = KeepOut(position, free, _squeezes, true);
    mover.SetPosition(reached);
    _velocity = (reached - position) / Time::Delta();
    // The end of its way is its goal, and the middle of the square before it, which one who stands at the goal may
    // keep it from as well: the spots of two pieces that face each other across a narrow way lie a hand's breadth
    // apart, and one who has arrived at the one stands over the middle of the square before the other.
    const Vector3 goal = _path->Points.back();
    if (reached == _steeringPoint)
        ++_next, _squeezes = false;
    else if (reached != free && _next + 2 >= _path->Points.size() && FlatDistance(reached, goal) < ArrivesShort &&
             IsGoalTaken(goal))
        _next = _path->Points.size();
}

// However the rules of the way hold it up, by turns or to and fro, one who gets nowhere for `MostKeptOut` is through
// with waiting. Short of a goal where somebody stands, it has arrived; anywhere else it squeezes past whoever it
// touches and walks on regardless of walkers for a while. Those near it who are stuck as well start counting afresh: of
// two who hold each other up, only the first to have waited so long goes through, and the other after her.
void PathFollower::WatchProgress()
{
    const Vector3 position = Mover().Position();
    if (!_stuckAt || FlatDistance(position, *_stuckAt) > Progress || _next >= _path->Points.size()) {
        _stuckAt = position;
        _stuckFor = 0;
        return;
    }
    _stuckFor += Time::Delta();
    if (_stuckFor <= MostKeptOut)
        return;
    _stuckAt = position;
    _stuckFor = 0;
    _holdsStill = false;
    const Vector3 goal = _path->Points.back();
    const bool nearTakenGoal = FlatDistance(position, goal) < GoalWaitReach && IsGoalTaken(goal);
    std::vector<PathFollower*> touching;
    for (PathFollower* other : enabledFollowers) {
        if (other == this || !other->KeepsApart)
            continue;
        const Vector3 at = other->Mover().Position();
        const float distance = FlatDistance(at, position);
        if (distance < AvoidReach / 2)
            other->_stuckFor = 0;
        const float least = LeastApart * (Radius + other->Radius);
        if (distance < least + Touching && !(nearTakenGoal && FlatDistance(at, goal) < least))
            touching.push_back(other);
    }
    // Half a metre short of a goal where somebody stands, or kept out by nobody but her, it is as near as it gets.
    if (nearTakenGoal && (touching.empty() || FlatDistance(position, goal) < ArrivesShort)) {
        _next = _path->Points.size();
        return;
    }
    _ignoresWalkers = WalksOn;
    _waited = MaxWait;
    _squeezes = true;
    for (PathFollower* other : touching)
        if (std::ranges::find(_squeezesPast, other) == _squeezesPast.end())
            _squeezesPast.push_back(other);
}

// Two who come head on to each other's shoulders find nothing to slide along: the ways that they chose to step aside
// part them. Someone exactly on top of it hinders no way out. Of the step that is left, none may leave clear floor.
// One who is stopped so by those who stand, after it has waited in front of someone in a narrow way, or by anyone for
// long, squeezes past: those it squeezes past it passes regardless until it is out of them.
Vector3 PathFollower::KeepOut(Vector3 position, Vector3 reached, bool squeezes, bool asks)
{
    const Vector3 wanted = (reached - position).WithY(0);
    const float length = wanted.Magnitude();
    if (length <= 0 || !KeepsApart)
        return reached;
    struct Near {
        PathFollower* Other = nullptr;
        Vector3 At;
        float Least = 0;
    };
    std::vector<Near> near;
    std::vector<const PathFollower*> squeezed;
    for (PathFollower* other : enabledFollowers) {
        if (other == this || !other->KeepsApart ||
            (Target && Target->IsInside(other->Root ? other->Root : other->GetTransform())))
            continue;
        const Vector3 at = other->Mover().Position();
        const float least = LeastApart * (Radius + other->Radius), distance = FlatDistance(at, position);
        if (distance < least + length && std::ranges::find(_squeezesPast, other) != _squeezesPast.end())
            squeezed.push_back(other);
        else if (distance < least + length)
            near.push_back({other, at, least});
    }
    _squeezesPast = std::move(squeezed);
    Vector3 step = wanted;
    for (int pass = 0; pass < 2; ++pass)
        for (const Near& other : near) {
            const Vector3 offset = (other.At - position).WithY(0);
            const float distance = offset.Magnitude();
            if (distance < 1e-4f || FlatDistance(other.At, position + step) >= other.Least)
                continue;
            const Vector3 toward = offset / distance;
            step = step - toward * std::max(0.0f, Vector3::Dot(step, toward));
        }
    const auto deeper = [&](const Near& other) {
        const float after = FlatDistance(other.At, position + step);
        return after < other.Least && after < FlatDistance(other.At, position) - 1e-5f;
    };
    const Handle<PathFinder> finder = PathFinder::Active();
    const auto isClear = [&] {
        return step == wanted || !finder ||
               finder->Graph().IsClear(position, position + step, std::min(Radius, finder->Graph().NodeSize() * 0.45f));
    };
    if (std::ranges::any_of(near, deeper) || !isClear())
        step = Vector3::Zero;
    // Straight at someone, it steps round her shoulder, on the side that its way leans to, else on its right, where
    // there is room for a step aside.
    const bool sidestepped = step.Magnitude() < length / 2;
    if (sidestepped) {
        const auto blocking = std::ranges::min_element(
            near, {}, [&](const Near& other) { return FlatDistance(other.At, position + wanted); });
        if (blocking != near.end()) {
            const Vector3 toward = (blocking->At - position).WithY(0).Normalized(), right = RightOf(toward);
            for (const float side :
                 {Vector3::Dot(wanted, right) < 0 ? -1.0f : 1.0f, Vector3::Dot(wanted, right) < 0 ? 1.0f : -1.0f}) {
                step = right * (side * length);
                if (!std::ranges::any_of(near, deeper) && isClear() &&
                    (!finder || finder->Graph().IsClear(position, position + right * (side * StepAside),
                                                        std::min(Radius, finder->Graph().NodeSize() * 0.45f))))
                    break;
                step = Vector3::Zero;
            }
        }
    }
    // A step round her shoulder is no way on either.
    const bool stopped = sidestepped || step.Magnitude() < length / 2;
    const auto inTheWay = [&](const Near& other) { return FlatDistance(other.At, position + wanted) < other.Least; };
    // Those who hold still in its way step aside, but for one at its goal, from whom it arrives short.
    bool madeWay = false, foundNoRoom = false;
    if (asks && stopped)
        for (const Near& other : near)
            if (inTheWay(other) && other.Other->IsStanding() &&
                (!_path || FlatDistance(other.At, _path->Points.back()) >= Radius + other.Other->Radius + Margin)) {
                const bool makes = other.Other->MakeWayFor(
                    *this, position, position + wanted / length * (FlatDistance(other.At, position) + RoomReach));
                madeWay = madeWay || makes;
                foundNoRoom = foundNoRoom || !makes;
            }
    // Until it is clear of them all: one who steps to and fro beside them moves at times, and still gets nowhere.
    if (near.empty())
        _keptOut = 0, _awaitedAside = 0;
    else if (stopped && !(madeWay && AwaitsStepAside()))
        _keptOut += Time::Delta();
    const bool onlyStanding =
        std::ranges::all_of(near, [&](const Near& other) { return !inTheWay(other) || other.Other->IsStanding(); });
    // One who holds still in its way and finds no room to step aside will not make way however long it waits: it waits
    // as it does in front of anyone who stands in a narrow way, and squeezes past.
    const bool waitsInVain = foundNoRoom && !madeWay && onlyStanding;
    if (stopped && _keptOut > (squeezes && onlyStanding ? SqueezesAfter : waitsInVain ? MaxWait : MostKeptOut)) {
        _keptOut = 0;
        step = wanted;
        for (const Near& other : near)
            if (inTheWay(other))
                _squeezesPast.push_back(other.Other);
    }
    return step == wanted ? reached : position + step;
}

// Each looks at where the others will be if they walk on as they do, and takes the least change of its own way and
// pace that keeps clear of them. Both of two who meet do so, and they pick sides alike, so that they pass each other.
// A step aside is taken only where the way from there on to the point it heads for is clear, so it never leaves the
// floor; whoever is near its goal walks straight in.
PathFollower::Course PathFollower::AvoidWalkers(Vector3 position, Vector3 heading, float pace)
{
    const Course straight{heading, pace};
    const auto walkOn = [&] {
        _heldByWalkers = 0;
        _holdsStill = false;
        return straight;
    };
    if (_ignoresWalkers > 0) {
        _ignoresWalkers -= Time::Delta();
        return walkOn();
    }
    const Vector3 goal = _path->Points.back();
    if (FlatDistance(position, goal) < Radius)
        return walkOn();

    struct Other {
        Vector3 Offset;
        Vector3 Velocity;
        float Clearance = 0;
        bool ComesFirst = false;
        bool Stands = false;
    };
    std::vector<Other> others;
    bool givesWay = false, seenItself = false;
    for (const PathFollower* other : enabledFollowers) {
        seenItself = seenItself || other == this;
        if (other == this)
            continue;
        const Vector3 offset = (other->Mover().Position() - position).WithY(0);
        const float clearance = Radius + other->Radius + Margin;
        if (offset.SqrMagnitude() > AvoidReach * AvoidReach)
            continue;
        // One who stands, or holds still to let it pass, it only steps round where it can: stopping and squeezing past
        // are for the ways round those who stand. Whoever stands at its goal is why it came.
        if (other->IsStanding()) {
            if (FlatDistance(other->Mover().Position(), goal) >= clearance)
                others.push_back({offset, Vector3::Zero, clearance, false, true});
            continue;
        }
        const Vector3 velocity = other->_velocity.WithY(0);
        const bool moves = velocity.SqrMagnitude() > 0.01f;
        const float sameWay = moves ? Vector3::Dot(velocity.Normalized(), heading) : 0;
        // Followed, or following: that is for the following pace.
        if (sameWay > SameWay)
            continue;
        // Of two whose ways cross ahead of both, exactly one has the other on her right; she lets the other pass.
        if (moves && sameWay > HeadOn && Vector3::Dot(offset, heading) > 0 && Vector3::Dot(offset, velocity) < 0 &&
            Vector3::Dot(offset, RightOf(heading)) > 0)
            givesWay = true;
        others.push_back({offset, velocity, clearance, !seenItself});
    }
    if (others.empty())
        return walkOn();

    // How near, and how soon, it would come to the others on a course: nothing when it keeps clear of them all.
    float side = 0, soonest = Horizon, deepestWithOneFirst = 0;
    bool othersComeFirst = false;
    const auto collision = [&](Vector3 velocity, bool notesSide, bool withStanding = true) {
        float cost = 0;
        for (const Other& other : others) {
            if (other.Stands && !withStanding)
                continue;
            const Vector3 closing = velocity - other.Velocity;
            const float closingSquared = closing.SqrMagnitude();
            const float t = closingSquared > 1e-6f
                                ? Math::Clamp(Vector3::Dot(other.Offset, closing) / closingSquared, 0.0f, Horizon)
                                : 0;
            const Vector3 miss = other.Offset - closing * t;
            const float missed = miss.Magnitude();
            if (missed >= other.Clearance)
                continue;
            const float depth = (other.Clearance - missed) / other.Clearance;
            cost += depth * (1 - t / Horizon);
            othersComeFirst = othersComeFirst || (notesSide && other.ComesFirst);
            // Holding still helps only before they touch; once they do, either steps off.
            if (notesSide && other.ComesFirst && t < Horizon / 2 && other.Offset.Magnitude() >= other.Clearance)
                deepestWithOneFirst = std::max(deepestWithOneFirst, depth);
            if (notesSide && t <= soonest) {
                soonest = t;
                side = Vector3::Dot(miss, RightOf(heading));
            }
        }
        return cost;
    };
    const bool meetsWalkers = collision(heading * Speed * pace, true, false) > 0;
    if (!meetsWalkers && collision(heading * Speed * pace, true) == 0)
        return walkOn();
    // Where two stopped each other and neither can step aside, the one who came later holds still, and the other goes
    // round her or squeezes past as it does past anyone who stands.
    if (_holdsStill && meetsWalkers) {
        _heldByWalkers += Time::Delta();
        if (_heldByWalkers <= 2 * MostHeldUp)
            return {heading, 0};
        _ignoresWalkers = WalksOn;
        return walkOn();
    }
    // Away from the side on which the other would pass; to the right when she comes straight on.
    const float preferred = std::abs(side) < 0.05f ? 1.0f : (side > 0 ? -1.0f : 1.0f);

    const Handle<PathFinder> finder = PathFinder::Active();
    const float radius = finder ? std::min(Radius, finder->Graph().NodeSize() * 0.45f) : 0;
    const auto isClear = [&](Vector3 direction) {
        const Vector3 aside = position + direction * StepAside;
        return finder && finder->Graph().IsClear(position, aside, radius) &&
               finder->Graph().IsClear(aside, _steeringPoint, radius);
    };
    std::array<std::pair<float, Course>, Courses.size()> choices;
    for (size_t i = 0; i < Courses.size(); ++i) {
        const auto [degrees, share] = Courses[i];
        const float angle = degrees * preferred * std::numbers::pi_v<float> / 180;
        const Vector3 direction = heading * std::cos(angle) + RightOf(heading) * std::sin(angle);
        const float cost = std::abs(degrees) / 90 + (degrees < 0 ? 0.5f : 0) + (1 - share) * (givesWay ? 0.3f : 1.2f) +
                           4 * collision(direction * Speed * pace * share, false);
        choices[i] = {cost, {degrees == 0 ? heading : direction, pace * share}};
    }
    std::ranges::stable_sort(choices, {}, &std::pair<float, Course>::first);
    const auto chosen = std::ranges::find_if(choices, [&](const auto& choice) {
        return (meetsWalkers || choice.second.Pace == pace) &&
               (choice.second.Direction == heading || isClear(choice.second.Direction));
    });
    const Course course = chosen->second;
    // Only those who stand are in its way now. One of them may be the walker it stopped for, who has just begun to hold
    // still for it in turn: the time it was held up counts on from where it was, or two who stop for each other by
    // turns would each start again every time, and neither would ever walk on regardless.
    if (!meetsWalkers) {
        _holdsStill = false;
        return course;
    }

    _heldByWalkers = course.Pace < 0.1f && pace >= 0.1f ? _heldByWalkers + Time::Delta() : 0;
    // Bound to walk into one who came first, with no step aside to take, or stopped by her for a while.
    if ((course.Direction == heading && deepestWithOneFirst > 0.5f) ||
        (_heldByWalkers > MostHeldUp / 2 && othersComeFirst)) {
        _holdsStill = true;
        return {heading, 0};
    }
    if (_heldByWalkers > MostHeldUp) {
        _heldByWalkers = 0;
        _ignoresWalkers = WalksOn;
    }
    return course;
}

DESCRIBE(PathFollower)
{
    Base<Component>();
    FIELDS(Target, Root, Speed, TurningSpeed, Radius, RepathRate, KeepsApart);
    Mark(OptionalReferences{{"Target", "Root"}});
}
