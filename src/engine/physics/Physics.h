#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

#include <limits>

/// Questions to the active colliders. Triggers count like any other.
namespace Physics {

inline constexpr float Unlimited = std::numeric_limits<float>::infinity();
inline constexpr LayerMask DefaultMask = ~LayerMask::Of(Layers::IgnoreRaycast);
inline constexpr Vector3 Gravity{0, -9.81f, 0};

/// The nearest hit.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Unlimited, LayerMask mask = DefaultMask);
/// Nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Unlimited, LayerMask mask = DefaultMask);
std::vector<Handle<Collider>> OverlapBox(Vector3 center, Vector3 halfSize, Quaternion rotation = {},
                                         LayerMask mask = Layers::Everything);

/// Only stored: bodies do not collide.
void IgnoreLayerCollision(int first, int second, bool ignore = true);
bool IsLayerCollisionIgnored(int first, int second);

}
