#pragma once

#include "kits/paths/PathFollower.h"

class Animator;

/// A character's path follower, whose target may be a place instead of a transform.
class AstarAIPath : public PathFollower {
public:
    std::optional<Vector3> TargetPosition;

    bool IsTargetSet() const override { return static_cast<bool>(Target) || TargetPosition.has_value(); }
    Vector3 GetTargetPosition() const override { return Target ? Target->Position() : TargetPosition.value(); }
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
