#include "world/shop/StructureViewExtensions.h"

#include "engine/scene/SceneObject.h"
#include "kits/paths/PathFinder.h"

namespace StructureViewExtensions {
namespace {

void Collect(const Transform& at, std::string_view name, Colliders& found)
{
    if (!at.GetObject()->IsActiveInHierarchy())
        return;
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
    std::ranges::stable_sort(found, {}, [](const Handle<Transform>& each) { return each->Name(); });
    return found;
}

void SetEnabled(const Colliders& colliders, bool enabled)
{
    for (const auto& collider : colliders)
        if (collider)
            collider->SetEnabled(enabled);
}

void SetLayer(const Colliders& colliders, int layer)
{
    for (const auto& collider : colliders)
        if (collider)
            collider->GetObject()->SetLayer(layer);
}

void UpdateGraph(const Colliders& colliders)
{
    const auto finder = PathFinder::Active();
    if (!finder || colliders.empty())
        return;
    for (const auto& collider : colliders) {
        if (!collider)
            continue;
        Bounds area = collider->WorldBounds();
        area.Expand(2);
        finder->QueueUpdate({.Area = area, .RereadColliders = true});
    }
    finder->Flush();
}

}
