#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/SceneObject.h"

/// Operations on a scene object and what lies below it. Descendants are visited in pre-order, active or not.
/// Layers for whole trees, and look-ups by class or interface, are members of SceneObject itself.
namespace VantorExtensions::StagepieceExtensions {

using Objects = std::vector<Handle<SceneObject>>;

Objects Children(const Handle<SceneObject>& object);
/// The object and then its descendants.
Objects Tree(const Handle<SceneObject>& object);

/// The first descendant of exactly that name; never the object itself.
Handle<SceneObject> FindChild(const Handle<SceneObject>& object, std::string_view name);
Handle<Transform> FindTransform(const Handle<SceneObject>& object, std::string_view name);
/// The descendants whose name contains the text.
Objects FindChildren(const Handle<SceneObject>& object, std::string_view text);
/// The direct children of that name, in any case.
Objects GetChildrenWithName(const Handle<SceneObject>& object, std::string_view name);

void DestroyChildren(const Handle<SceneObject>& object);
void DestroyChildrenImmediate(const Handle<SceneObject>& object);

/// By the object's own flag. These four take an empty handle.
bool IsActive(const Handle<SceneObject>& object);
bool IsNullOrInactive(const Handle<SceneObject>& object);
/// Activates the ancestors too, from the root down.
void ActivateAndParent(const Handle<SceneObject>& object);
/// "Mall > Shop"
std::string ToStringParentHierarchy(const Handle<SceneObject>& object);

/// Switches the first collider of each object in the tree.
void SetCollisionRecursively(const Handle<SceneObject>& object, bool enabled);
/// The layers that collide with a layer, by default the object's own.
LayerMask GetCollisionMask(const Handle<SceneObject>& object, int layer = -1);
/// Around the renderers of the object and its active descendants; empty, at the origin, without any.
Bounds GetBounds(const Handle<SceneObject>& object);

template <class T> bool HasComponent(const Handle<SceneObject>& object)
{
    return static_cast<bool>(object->GetComponent<T>());
}
bool HasRigidbody(const Handle<SceneObject>& object);
/// Whether something moves the object as a figure walks: its PathFollower.
bool HasCharacterController(const Handle<SceneObject>& object);
bool HasAnimation(const Handle<SceneObject>& object);

/// The object's T, added when it has none.
template <class T> Handle<T> DefaultComponent(const Handle<SceneObject>& object)
{
    return object->GetOrAddComponent<T>();
}

/// An interface is a class with virtual functions that is no component itself; components implement it beside
/// their base. Asking for another kind of class logs "<type> is not an interface" and finds nothing.
template <class T> constexpr bool IsInterface = std::is_polymorphic_v<T> && !std::is_base_of_v<Component, T>;

void LogNotAnInterface(const std::type_info& type);
/// "Unable to find component 'Label' on object 'Shop'", the type named without its namespaces.
void LogMissingComponent(const std::type_info& type, const SceneObject& object, bool orParent);

/// The components of the object, or of it and its descendants, that implement T, in pre-order.
template <class T>
std::vector<Handle<Component>> GetInterfaces(const Handle<SceneObject>& object, bool below = false,
                                             bool includeInactive = true)
{
    if constexpr (!IsInterface<T>) {
        LogNotAnInterface(typeid(T));
        return {};
    } else {
        auto components =
            below ? object->GetComponentsInChildren<Component>(includeInactive) : object->GetComponents<Component>();
        std::erase_if(components,
                      [](const Handle<Component>& component) { return dynamic_cast<T*>(component.Get()) == nullptr; });
        return components;
    }
}

template <class T> std::vector<Handle<Component>> GetInterfacesInChildren(const Handle<SceneObject>& object)
{
    return GetInterfaces<T>(object, true);
}

/// The first of them; below the object only the active descendants count.
template <class T> Handle<Component> GetInterface(const Handle<SceneObject>& object)
{
    const auto found = GetInterfaces<T>(object);
    return found.empty() ? Handle<Component>{} : found.front();
}

template <class T> Handle<Component> GetInterfaceInChildren(const Handle<SceneObject>& object)
{
    const auto found = GetInterfaces<T>(object, true, false);
    return found.empty() ? Handle<Component>{} : found.front();
}

template <class T> Handle<T> GetComponentOnObject(const Handle<SceneObject>& object, bool showError)
{
    const auto component = object->GetComponent<T>();
    if (!component && showError)
        LogMissingComponent(typeid(T), *object, false);
    return component;
}

template <class T> Handle<T> GetComponentOnObjectOrParent(const Handle<SceneObject>& object, bool showError)
{
    const auto component = object->GetComponentInParent<T>();
    if (!component && showError)
        LogMissingComponent(typeid(T), *object, true);
    return component;
}

/// One entry for each object of the tree that has the tag, empty where it has no T.
template <class T>
std::vector<Handle<T>> GetComponentsInChildrenWithTag(const Handle<SceneObject>& object, std::string_view tag)
{
    std::vector<Handle<T>> components;
    for (const auto& member : Tree(object)) {
        if (member->Tag == tag)
            components.push_back(member->GetComponent<T>());
    }
    return components;
}

/// Of the direct children that have one.
template <class T> std::vector<Handle<T>> GetChildrenComponent(const Handle<SceneObject>& object)
{
    std::vector<Handle<T>> components;
    for (const auto& child : Children(object)) {
        if (const auto component = child->GetComponent<T>())
            components.push_back(component);
    }
    return components;
}

}

namespace VantorExtensions::LayerMaskExtensions {

inline LayerMask AddToMask(LayerMask mask, std::initializer_list<std::string_view> layerNames)
{
    return mask | Layers::Mask(layerNames);
}

inline LayerMask RemoveFromMask(LayerMask mask, std::initializer_list<std::string_view> layerNames)
{
    return mask & ~Layers::Mask(layerNames);
}

inline bool IsInLayerMask(const Handle<SceneObject>& object, LayerMask mask)
{
    return mask.Contains(object->Layer());
}

}
