/*
 * Walks the scene hierarchy through transforms and gives the results as scene objects. Children
 * and Tree each build a fresh list, which the searches then filter and the bulk changes loop over,
 * so the hierarchy may change during a loop. Upward walks go through ParentOf, whose empty result
 * at a root ends the recursion. The activity tests, ActivateAndParent and ToStringParentHierarchy
 * accept an empty handle; the other functions need an object.
 */
#include "foundation/extensions/StagepieceExtensions.h"

#include "engine/animation/Animation.h"
#include "engine/physics/Body.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "kits/paths/PathFollower.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace VantorExtensions::StagepieceExtensions {

namespace {

Objects ObjectsOf(const std::vector<Handle<::Transform>>& transforms)
{
    Objects objects;
    for (const auto& transform : transforms)
        objects.push_back(transform->GetObject());
    return objects;
}

/// "Label" of "Ui::Label"; of a template, the qualifiers of its arguments stay.
std::string ShortTypeName(const std::type_info& type)
{
    const std::string name = TypeName(type);
    // Searching back from the first '<' skips any "::" inside the arguments:
    // "Ui::List<Game::Item>" becomes "List<Game::Item>". Without a '<', find gives npos and the
    // whole name is searched.
    const size_t qualifier = name.rfind("::", name.find('<'));
    return qualifier == std::string::npos ? name : name.substr(qualifier + 2);
}

Handle<SceneObject> ParentOf(const Handle<SceneObject>& object)
{
    const auto parent = object->GetTransform()->Parent();
    return parent ? parent->GetObject() : nullptr;
}

}

Objects Children(const Handle<SceneObject>& object)
{
    return ObjectsOf(object->GetTransform()->Children());
}

Objects Tree(const Handle<SceneObject>& object)
{
    // Every object has one transform, so asking for transforms lists each object once; true brings
    // in the inactive ones.
    return ObjectsOf(object->GetComponentsInChildren<::Transform>(true));
}

Handle<SceneObject> FindChild(const Handle<SceneObject>& object, std::string_view name)
{
    const auto found = object->GetTransform()->FindDescendant(name);
    return found ? found->GetObject() : nullptr;
}

Handle<Transform> FindTransform(const Handle<SceneObject>& object, std::string_view name)
{
    return object->GetTransform()->FindDescendant(name);
}

Objects FindChildren(const Handle<SceneObject>& object, std::string_view text)
{
    Objects found = Tree(object);
    // Tree starts with the object itself, which is no descendant and has to go even when its name
    // matches.
    std::erase_if(found,
                  [&](const auto& member) { return member == object || !Strings::Contains(member->Name(), text); });
    return found;
}

Objects GetChildrenWithName(const Handle<SceneObject>& object, std::string_view name)
{
    Objects found = Children(object);
    std::erase_if(found, [&](const auto& child) { return !Strings::EqualsIgnoreCase(child->Name(), name); });
    return found;
}

void DestroyChildren(const Handle<SceneObject>& object)
{
    // The loop runs over the list made by Children, so a child that leaves the hierarchy cannot
    // upset it.
    for (const auto& child : Children(object))
        Destroy(child);
}

void DestroyChildrenImmediate(const Handle<SceneObject>& object)
{
    for (const auto& child : Children(object))
        DestroyNow(child);
}

bool IsNullOrInactive(const Handle<SceneObject>& object)
{
    return !IsActive(object);
}

bool HasRigidbody(const Handle<SceneObject>& object)
{
    return HasComponent<Body>(object);
}

bool HasCharacterController(const Handle<SceneObject>& object)
{
    return HasComponent<PathFollower>(object);
}

bool HasAnimation(const Handle<SceneObject>& object)
{
    return HasComponent<Animation>(object);
}

void LogNotAnInterface(const std::type_info& type)
{
    Log::Error("{} is not an interface", TypeName(type));
}

void LogMissingComponent(const std::type_info& type, const SceneObject& object, bool orParent)
{
    if (orParent)
        Log::Error("Unable to find component '{0}' on object (or parent) '{1}'", ShortTypeName(type), object.Name());
    else
        Log::Error("Unable to find component '{0}' on object '{1}'", ShortTypeName(type), object.Name());
}

bool IsActive(const Handle<SceneObject>& object)
{
    // Looks at the object's own flag alone: an object switched on below an inactive parent still
    // counts as active.
    return object && object->IsActiveSelf();
}

void ActivateAndParent(const Handle<SceneObject>& object)
{
    if (!object)
        return;
    // Going up before switching on gives the order from the root down: for "Mall > Shop > Shelf",
    // Mall, then Shop, then Shelf. Swapping these two steps would reverse it.
    ActivateAndParent(ParentOf(object));
    object->SetActive(true);
}

std::string ToStringParentHierarchy(const Handle<SceneObject>& object)
{
    if (!object)
        return {};
    const auto parent = ParentOf(object);
    // The parent's path is built first and the own name added at the end; a root gives just its
    // name.
    return parent ? ToStringParentHierarchy(parent) + " > " + object->Name() : object->Name();
}

void SetCollisionRecursively(const Handle<SceneObject>& object, bool enabled)
{
    for (const auto& member : Tree(object)) {
        // Objects without a collider are passed over, but their descendants are still reached.
        if (const auto collider = member->GetComponent<Collider>())
            collider->SetEnabled(enabled);
    }
}

LayerMask GetCollisionMask(const Handle<SceneObject>& object, int layer)
{
    LayerMask mask;
    for (int other = 0; other < Layers::Count; ++other) {
        // Physics keeps the pairs that ignore each other, so the test is turned round: if layer 2
        // ignores only layer 5, its mask holds every layer but 5. Any negative layer stands for
        // the object's own.
        if (!Physics::IsLayerCollisionIgnored(layer < 0 ? object->Layer() : layer, other))
            mask = mask | LayerMask::Of(other);
    }
    return mask;
}

Bounds GetBounds(const Handle<SceneObject>& object)
{
    const auto renderers = object->GetComponentsInChildren<Renderer>();
    // Starting from a real renderer keeps the origin out of the box. With one renderer spanning 10
    // to 12 on X, growing an empty box at the origin would give 0 to 12. The loop adds the first
    // renderer again, which changes nothing.
    Bounds bounds = renderers.empty() ? Bounds() : renderers.front()->WorldBounds();
    for (const auto& renderer : renderers)
        bounds.Encapsulate(renderer->WorldBounds());
    return bounds;
}

}
