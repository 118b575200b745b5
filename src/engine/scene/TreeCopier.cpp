/*
 * Copies an object with its components and children in passes. CopyObjects first builds the whole
 * tree of twins and notes each pair in the map. Only then are fields copied, as a field may refer
 * to an object that comes later in the tree; Remap turns such references to the twins. OnCopied
 * runs last, when the fields are in place. Instantiate adds the pose and parent, then clears the
 * template flag.
 */
#include "engine/scene/TreeCopier.h"

#include "engine/scene/ComponentSteps.h"
#include "runtime/Log.h"
#include "runtime/reflection/ClassInfo.h"

namespace {

// Filters a class's members once and keeps the list. Remap recurses while it loops over a returned
// list, and a nested class may add an entry meanwhile; an unordered_map keeps references to its
// elements valid when it grows.
const std::vector<const MemberInfo*>& WritableMembers(const ClassInfo& type)
{
    static std::unordered_map<const ClassInfo*, std::vector<const MemberInfo*>> known;
    const auto [entry, isNew] = known.try_emplace(&type);
    if (isNew)
        std::ranges::copy_if(type.Members(), std::back_inserter(entry->second), &MemberInfo::CanWrite);
    return entry->second;
}

}

// A reference into the copied tree becomes its twin; one that leads outside stays as it is. Lists
// and described records are searched to any depth.
Value CopyMap::Remap(const Value& value) const
{
    if (value.GetKind() == Value::Kind::Object) {
        SceneThing* copy = Find(value.To<Ptr<Object>>().get());
        return copy ? Value(Handle(copy)) : value;
    }
    if (value.GetKind() != Value::Kind::Boxed)
        return value;

    const TypeInfo& type = *value.Type();
    if (type.Items) {
        std::vector<Value> items = type.Items(value);
        for (Value& item : items)
            item = Remap(item);
        return type.FromItems(items);
    }
    if (!ClassInfo::Find(*type.Id))
        return value;
    const Value record = type.Convert(value);
    const Instance instance = Instance::Of(record);
    for (const MemberInfo* member : WritableMembers(*instance.Class))
        member->Set(instance, Remap(member->Get(instance)));
    return record;
}

Handle<SceneObject> TreeCopier::Copy(SceneObject& original, Transform* parent)
{
    // The handle is tested just before its call, as an earlier hook may have destroyed the
    // component.
    for (const Handle<Component>& component : original.GetComponentsInChildren<Component>(true))
        if (component)
            ComponentSteps::Call(*component, "OnBeforeCopy", &Component::OnBeforeCopy);

    const Handle<SceneObject> root = SceneObject::Make(original.Name() + "(Clone)", parent, true);
    TreeCopier copier;
    // Must be set before CopyObjects. If the parent lies inside the original, the copy is itself
    // among the children being walked, and without the check there the recursion would not end.
    copier._root = root.Get();
    copier.CopyObjects(original, *root);
    for (const auto& [source, copy] : copier._components)
        Boundary("copying a component's fields", [&] { copier.CopyFields(*source, *copy); });
    for (const auto& [source, copy] : copier._components)
        Boundary("OnCopied", [&] { copy->OnCopied(*source, copier._map); });
    return root;
}

void TreeCopier::CopyObjects(const SceneObject& original, SceneObject& copy)
{
    const Transform& transform = *original._transform;
    copy.Tag = original.Tag;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    copy._transform->SetLocalPose(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    _map.Add(original, copy);
    _map.Add(transform, *copy._transform);

    // Leaves out the first component, the transform, which the twin already has. A component
    // skipped below gets no entry in the map, so references to it still lead to the original.
    for (Component* component : original.ComponentPointers().subspan(1)) {
        const ClassInfo* type = ClassInfo::Find(*component);
        if (!type || !type->CanCreate()) {
            Faults::Report(fmt::format("{} on {} cannot be copied: it needs a description and a default constructor",
                                       TypeName(typeid(*component)), original.Path()));
            continue;
        }
        Component& twin = *copy.AddComponent(*type);
        twin._enabled = component->_enabled;
        _map.Add(*component, twin);
        _components.emplace_back(component, &twin);
    }
    for (const Transform* child : transform.ChildPointers())
        if (const SceneObject& object = *child->GetObject(); &object != _root)
            CopyObjects(object, *SceneObject::Make(object.Name(), copy._transform, false));
}

void TreeCopier::CopyFields(Component& original, Component& copy) const
{
    const Instance from = Instance::Of(original);
    const Instance to = Instance::Of(copy);
    for (const MemberInfo* member : WritableMembers(*from.Class))
        member->Set(to, _map.Remap(member->Get(from)));
}

Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent,
                                bool keepWorldPose)
{
    const Handle<SceneObject> copy = TreeCopier::Copy(*original, keepWorldPose ? nullptr : parent.Get());
    // The copy starts as a root, where local pose and world pose are the same, and SetParent then
    // keeps it in place. With the source at world x 5 and a plain parent at x 2, the local x ends
    // as 3.
    if (keepWorldPose) {
        const Transform& source = original->TransformReference();
        copy->GetTransform()->SetLocalPose(source.Position(), source.Rotation(), source.LossyScale());
        copy->GetTransform()->SetParent(parent);
    }
    copy->SetIsTemplate(false);
    return copy;
}

Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, Vector3 position, Quaternion rotation,
                                const Handle<Transform>& parent)
{
    const Handle<SceneObject> copy = TreeCopier::Copy(*original, parent.Get());
    // Position and rotation are in world space even under a parent; the scale remains the
    // original's local one.
    copy->GetTransform()->SetPosition(position);
    copy->GetTransform()->SetRotation(rotation);
    copy->SetIsTemplate(false);
    return copy;
}
