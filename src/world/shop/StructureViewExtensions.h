#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

/// A structure's art marks its parts by their names. The searches see active objects only.
namespace StructureViewExtensions {

using Colliders = std::vector<Handle<Collider>>;

/// "Collider" blocks walking, "Touch" takes gestures, and "Podium" carries other furniture.
Colliders GetCollidersByName(const SceneMember& root, std::string_view name);
std::vector<Handle<Transform>> GetSortedTransformsWithPrefix(const SceneMember& root, std::string_view prefix);

void SetEnabled(const Colliders& colliders, bool enabled);
void SetLayer(const Colliders& colliders, int layer);
/// Has the path graph, if there is one, read the floor around them again.
void UpdateGraph(const Colliders& colliders);

}
