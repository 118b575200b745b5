#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

class BoxCollider;
class MeshRenderer;

/// A structure's art marks its parts by their names. The searches see active objects only.
namespace StructureViewExtensions {

using Colliders = std::vector<Handle<Collider>>;

/// "Collider" blocks walking, "Touch" takes gestures, and "Podium" carries other furniture.
Colliders GetCollidersByName(const SceneMember& root, std::string_view name);
/// The components of a kind on the objects of exactly that name, the root's included.
template <class T> std::vector<Handle<T>> GetComponentsByName(const SceneMember& root, std::string_view name)
{
    std::vector<Handle<T>> found;
    for (const auto& member : root.GetComponentsInChildren<T>()) {
        if (member->GetObject()->Name() == name)
            found.push_back(member);
    }
    return found;
}
inline Colliders GetPathFindingColliders(const SceneMember& root)
{
    return GetCollidersByName(root, "Collider");
}
inline Colliders GetTouchColliders(const SceneMember& root)
{
    return GetCollidersByName(root, "Touch");
}
inline Colliders GetPhysicalObjectColliders(const SceneMember& root)
{
    return GetCollidersByName(root, "PhysicalObject");
}
inline Colliders GetPodiumColliders(const SceneMember& root)
{
    return GetCollidersByName(root, "Podium");
}
/// The mesh renderers but those of the objects named "Blob", the shadows.
std::vector<Handle<MeshRenderer>> GetNonBlobRenderers(const SceneMember& root);

/// A trigger box at the object's centre that takes fingers.
Handle<BoxCollider> CreateFingerCollider(const Handle<SceneObject>& object, Vector3 size);
/// Has the collider's object hand the chosen gestures on to `to`, with one forwarder however often it is asked.
void AddGestureForwardEvents(const Handle<Collider>& addTo, const Handle<SceneObject>& to, bool canTap, bool canDrag,
                             bool canLongPress, bool canHoldPress);
void AddGestureForwardEvents(const Colliders& fromList, const Handle<SceneObject>& to, bool canTap, bool canDrag,
                             bool canLongPress, bool canHoldPress);
std::vector<Handle<Transform>> GetSortedTransformsWithPrefix(const SceneMember& root, std::string_view prefix);

void SetEnabled(const Colliders& colliders, bool enabled);
void SetEnabled(const Handle<Collider>& collider, bool enabled);
/// Moves the colliders' own objects, not their children.
void SetLayer(const Colliders& colliders, int layer);
void SetLayer(const Handle<Collider>& collider, int layer);
/// Has the path graph, if there is one, read the floor around them again.
void UpdateGraph(const Colliders& colliders);
void UpdateGraph(const Handle<Collider>& collider, bool flush);
/// Marks the floor under them walkable or not, applying the changes once for the whole list.
void SetWalkability(const Colliders& colliders, bool isWalkable);
void SetWalkability(const Handle<Collider>& collider, bool isWalkable, bool flush);

}
