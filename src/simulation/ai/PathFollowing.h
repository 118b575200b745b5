#pragma once

#include "kits/paths/PathFollower.h"

#include <optional>

class Animator;
class PathRequester;

/// A character's path follower, whose target may be a place instead of a transform.
class AstarAIPath : public PathFollower {
public:
    std::optional<Vector3> TargetPosition;

    bool IsTargetSet() const override { return static_cast<bool>(Target) || TargetPosition.has_value(); }
    Vector3 GetTargetPosition() const override { return Target ? Target->Position() : TargetPosition.value(); }

    std::optional<Vector3> destination() const { return TargetPosition; }
    void destination(std::optional<Vector3> position) { TargetPosition = position; }
    Vector3 TargetPoint() const { return SteeringPoint(); }
};

/// Tracks the waypoint to head for on the way from its parent's place to a fixed position, asking for a new path now
/// and then. It moves nothing itself.
class AstarAI : public Component {
public:
    Vector3 TargetPosition;
    float nextWaypointDistance = 0.1f;
    /// Seconds; requests come at least one and a half times this apart.
    float repathRate = 0.5f;

    void Reset();
    void OnPathComplete(const WalkPath& path);
    Vector3 TargetPoint() const { return _lastTargetPoint; }
    int CurrentWaypointIndex() const { return _currentWaypointIndex; }
    const std::optional<WalkPath>& CurrentPath() const { return _path; }
    std::string ToString() const override;

    static float XZSqrMagnitude(Vector3 a, Vector3 b);

private:
    void OnCreate() override;
    void OnFrame() override;

    Handle<PathRequester> _seeker;
    Handle<Transform> _tr;
    std::optional<WalkPath> _path;
    Vector3 _lastTargetPoint;
    int _currentWaypointIndex = 0;
    float _lastRepath = -9999;
};

/// Hands the follower's speed to the animator's "Speed", so that the walk plays while it moves. A stop shorter than
/// the cool-down keeps the walk.
class AIPathSetAnimatorSpeed : public Component {
public:
    static constexpr float IdleCooldownTime = 0.2f;

    Handle<PathFollower> AIPath;
    Handle<::Animator> Animator;
    float CurrentSpeed = 0;

private:
    void OnFrame() override;

    float _idleElapsedTime = 0;
};

/// The templates of the minds by name. The game scene has one; templates not in it come from `ResourceFolder`.
class AICacheComponent : public Component {
public:
    static constexpr auto ResourceFolder = "prefabs/AI/";

    std::vector<Handle<SceneObject>> Templates;

    /// The first one enabled.
    static Handle<AICacheComponent> Find();
    Handle<SceneObject> Find(const std::string& mind) const;

private:
    void OnEnable() override;
    void OnDisable() override;
};
