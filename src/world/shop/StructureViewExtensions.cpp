/*
 * Finds the named parts of a structure below a root and applies changes to them, such as switching
 * colliders, moving them to a layer, forwarding gestures or updating the path graph. The collider
 * and prefix searches walk the transforms depth first, and the collider lists they return feed the
 * setters. The graph functions look up the active path finder on every call and do nothing without
 * one. For a list they queue one update per collider with `flush` off, then flush once at the end.
 */
#include "world/shop/StructureViewExtensions.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "kits/paths/PathFinder.h"
#include "world/camera/GestureForwardEvents.h"

namespace StructureViewExtensions {
namespace {

void Collect(const Transform& at, std::string_view name, Colliders& found)
{
    // An inactive object ends the walk for its whole branch, so an inactive root gives an empty
    // list.
    if (!at.GetObject()->IsActiveInHierarchy())
        return;
    // The name must match in full and in case. Every collider on a matching object is taken, and
    // the walk goes on below it, so a nested object of the same name is found too.
    if (at.Name() == name)
        for (const auto& collider : at.GetObject()->GetComponents<Collider>())
            found.push_back(collider);
    for (const auto& child : at.Children())
        Collect(*child, name, found);
}

void CollectPrefixed(const Transform& at, std::string_view prefix, std::vector<Handle<Transform>>& found)
{
    if (!at.GetObject()->IsActiveInHierarchy())
        return;
    if (at.Name().starts_with(prefix))
        found.push_back(at.GetTransform());
    for (const auto& child : at.Children())
        CollectPrefixed(*child, prefix, found);
}

}

Colliders GetCollidersByName(const SceneMember& root, std::string_view name)
{
    Colliders found;
    Collect(*root.GetTransform(), name, found);
    return found;
}

std::vector<Handle<Transform>> GetSortedTransformsWithPrefix(const SceneMember& root, std::string_view prefix)
{
    std::vector<Handle<Transform>> found;
    CollectPrefixed(*root.GetTransform(), prefix, found);
    // Names compare as text, so "Seat10" sorts before "Seat2"; equal names keep the order in which
    // the walk met them.
    std::ranges::stable_sort(found, {}, [](const Handle<Transform>& each) { return each->Name(); });
    return found;
}

void SetEnabled(const Handle<Collider>& collider, bool enabled)
{
    if (collider)
        collider->SetEnabled(enabled);
}

void SetEnabled(const Colliders& colliders, bool enabled)
{
    for (const auto& collider : colliders)
        SetEnabled(collider, enabled);
}

void SetLayer(const Handle<Collider>& collider, int layer)
{
    // The layer belongs to the object, so everything else on that object changes layer with the
    // collider.
    if (collider)
        collider->GetObject()->SetLayer(layer);
}

void SetLayer(const Colliders& colliders, int layer)
{
    for (const auto& collider : colliders)
        SetLayer(collider, layer);
}

void UpdateGraph(const Colliders& colliders)
{
    const auto finder = PathFinder::Active();
    // With an empty list there is no flush either, so updates that others have queued stay queued.
    if (!finder || colliders.empty())
        return;
    for (const auto& collider : colliders)
        if (collider)
            UpdateGraph(collider, false);
    finder->Flush();
}

void UpdateGraph(const Handle<Collider>& collider, bool flush)
{
    const auto finder = PathFinder::Active();
    if (!finder)
        return;
    // The bounds are those at the time of the call, so move or resize the collider first. The
    // margin also takes in floor just outside it.
    Bounds area = collider->WorldBounds();
    area.Expand(2);
    finder->QueueUpdate({.Area = area, .RereadColliders = true});
    if (flush)
        finder->Flush();
}

void SetWalkability(const Colliders& colliders, bool isWalkable)
{
    const auto finder = PathFinder::Active();
    if (!finder || colliders.empty())
        return;
    for (const auto& collider : colliders)
        if (collider)
            SetWalkability(collider, isWalkable, false);
    finder->Flush();
}

void SetWalkability(const Handle<Collider>& collider, bool isWalkable, bool flush)
{
    const auto finder = PathFinder::Active();
    if (!finder)
        return;
    // The walkable state is given outright instead of being read from the colliders, and the area
    // has no margin, unlike in `UpdateGraph`. Without `flush` the caller must flush the finder
    // later.
    finder->QueueUpdate({.Area = collider->WorldBounds(), .RereadColliders = false, .Walkable = isWalkable});
    if (flush)
        finder->Flush();
}

std::vector<Handle<MeshRenderer>> GetNonBlobRenderers(const SceneMember& root)
{
    auto renderers = root.GetComponentsInChildren<MeshRenderer>();
    std::erase_if(renderers,
                  [](const Handle<MeshRenderer>& renderer) { return renderer->GetObject()->Name() == "Blob"; });
    return renderers;
}

Handle<BoxCollider> CreateFingerCollider(const Handle<SceneObject>& object, Vector3 size)
{
    // Each call adds another box, even if the object already has one.
    const auto collider = object->AddComponent<BoxCollider>();
    collider->Center = Vector3::Zero;
    collider->Size = size;
    collider->IsTrigger = true;
    return collider;
}

void AddGestureForwardEvents(const Handle<Collider>& addTo, const Handle<SceneObject>& to, bool canTap, bool canDrag,
                             bool canLongPress, bool canHoldPress)
{
    // A forwarder that is already there gets a new target and all four flags overwritten, not
    // merged, so for two colliders on one object the last call wins.
    const auto forwarder = addTo->GetObject()->GetOrAddComponent<GestureForwardEvents>();
    forwarder->target = to;
    forwarder->onFingerTap = canTap;
    forwarder->onFingerDrag = canDrag;
    forwarder->onFingerLongPress = canLongPress;
    forwarder->onFingerHoldPress = canHoldPress;
}

void AddGestureForwardEvents(const Colliders& fromList, const Handle<SceneObject>& to, bool canTap, bool canDrag,
                             bool canLongPress, bool canHoldPress)
{
    for (const auto& collider : fromList)
        AddGestureForwardEvents(collider, to, canTap, canDrag, canLongPress, canHoldPress);
}

}
