/*
 * Keeps a character's walk in step with its path. AstarAI asks its PathRequester for paths on a
 * timer, OnPathComplete stores a usable answer, and OnFrame moves the waypoint index along it;
 * OnCreate has to come first, since OnFrame does nothing without the parent transform.
 * AIPathSetAnimatorSpeed turns a follower's movement into the animator's speed. AICacheComponent
 * finds templates by name, and enabled caches share one list that they join and leave.
 */
#include "simulation/ai/PathFollowing.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/paths/PathRequester.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Format.h"

namespace {

// Built on the first call, so the list exists whichever component needs it first.
std::vector<Handle<AICacheComponent>>& Caches()
{
    static std::vector<Handle<AICacheComponent>> caches;
    return caches;
}

}

void AIPathSetAnimatorSpeed::OnFrame()
{
    // The velocity only decides between moving and standing; the value handed on is the follower's
    // set Speed. Without a follower CurrentSpeed keeps its last value.
    if (AIPath)
        CurrentSpeed = AIPath->Velocity().Magnitude() > 0 ? AIPath->Speed : 0;
    if (!Animator)
        return;
    if (CurrentSpeed > 0) {
        _idleElapsedTime = 0;
        Animator->SetFloat("Speed", CurrentSpeed);
        return;
    }
    // Zero reaches the animator only when still frames in a row add up to the cool-down: at 0.05 s
    // a frame, after about four. One moving frame starts the count again.
    _idleElapsedTime += Time::Delta();
    if (_idleElapsedTime >= IdleCooldownTime)
        Animator->SetFloat("Speed", CurrentSpeed);
}

void AstarAI::OnCreate()
{
    _seeker = GetOrAddComponent<PathRequester>();
    _tr = GetTransform()->Parent();
}

void AstarAI::Reset()
{
    _lastRepath = -9999;
    _currentWaypointIndex = 0;
    _lastTargetPoint = TargetPosition = Vector3::Zero;
}

// A target that cannot be reached leaves the path that was being followed.
void AstarAI::OnPathComplete(const WalkPath& path)
{
    if (path.HasError() || !path.ReachesTarget) {
        Log::Warning("Oh no, the target was not reachable: {}",
                     path.HasError() ? path.Error : "the path ends short of the target");
        return;
    }
    _path = path;
    _currentWaypointIndex = 0;
}

float AstarAI::XZSqrMagnitude(Vector3 a, Vector3 b)
{
    const float dx = b.X - a.X, dz = b.Z - a.Z;
    return dx * dx + dz * dz;
}

void AstarAI::OnFrame()
{
    if (!_tr)
        return;
    const float now = Time::SinceStart();
    if (now - _lastRepath > repathRate && _seeker && _seeker->IsDone()) {
        // The stored time lies half a rate ahead, which stretches the gap. At a rate of 0.5, a
        // request at 10 s stores 10.25, so the next is due after 10.75.
        _lastRepath = now + repathRate * 0.5f;
        _seeker->StartPath(_tr->Position(), TargetPosition, Weak(this, &AstarAI::OnPathComplete));
    }
    if (!_path || _path->Points.empty())
        return;
    const Vector3 position = _tr->Position();
    std::vector<Vector3>& points = _path->Points;
    // A lone point gets the present position in front of it, so that last is at least 1 and the
    // clamp below has a valid range.
    if (points.size() == 1)
        points.insert(points.begin(), position);
    const int last = static_cast<int>(points.size()) - 1;
    // Heading starts at point 1, as point 0 is the start. An index that went past the end comes
    // back here: with 4 points, 4 becomes 3.
    _currentWaypointIndex = std::clamp(_currentWaypointIndex, 1, last);
    _lastTargetPoint = points[static_cast<size_t>(_currentWaypointIndex)];
    if (Vector3::Distance(position, _lastTargetPoint) < nextWaypointDistance) {
        ++_currentWaypointIndex;
        return;
    }
    const float reach = nextWaypointDistance * nextWaypointDistance;
    // Unlike the test above, this one ignores height. TargetPoint() shows the waypoint reached
    // here from the next frame on.
    while (_currentWaypointIndex < last &&
           XZSqrMagnitude(position, points[static_cast<size_t>(_currentWaypointIndex)]) < reach)
        ++_currentWaypointIndex;
}

std::string AstarAI::ToString() const
{
    const std::string path =
        _path ? Format("{0} points{1}", _path->Points.size(), _path->ReachesTarget ? "" : ", short of the target") : "";
    return Format("[AstarAI: TargetPoint={0}, TargetPosition={1}, enabled={2}, currentWaypoint={3}, path={4}]",
                  TargetPoint(), TargetPosition, IsEnabled(), _currentWaypointIndex, path);
}

Handle<AICacheComponent> AICacheComponent::Find()
{
    // Handles whose component has gone are dropped first, so front() is a live one.
    std::erase_if(Caches(), [](const Handle<AICacheComponent>& cache) { return !cache; });
    return Caches().empty() ? nullptr : Caches().front();
}

Handle<SceneObject> AICacheComponent::Find(const std::string& mind) const
{
    for (const Handle<SceneObject>& original : Templates)
        if (original && original->Name() == mind)
            return original;
    return {};
}

void AICacheComponent::OnEnable()
{
    Caches().push_back(Handle<AICacheComponent>(this));
}

void AICacheComponent::OnDisable()
{
    std::erase(Caches(), Handle<AICacheComponent>(this));
}

DESCRIBE(AstarAIPath)
{
    Base<PathFollower>();
}

DESCRIBE(AstarAI)
{
    Base<Component>();
    FIELDS(TargetPosition, nextWaypointDistance, repathRate);
}

DESCRIBE(AIPathSetAnimatorSpeed)
{
    Base<Component>();
    FIELDS(AIPath, Animator);
    Mark(OptionalReferences{{"AIPath", "Animator"}});
}

DESCRIBE(AICacheComponent)
{
    Base<Component>();
    FIELDS(Templates);
}
