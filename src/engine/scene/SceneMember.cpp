/*
 * Finds, adds and messages components, starting from an object or from one of its components.
 * These paths go through Owner(), which throws while the member is on no object; Join sets that
 * link when a component is attached. Search is the single walk behind the typed look-ups, for one
 * match or for all.
 */
#include "engine/scene/SceneMember.h"

#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/reflection/ClassInfo.h"

SceneObject& SceneMember::Owner() const
{
    if (!_owner)
        throw NullError("This {} is on no object: it is destroyed, or not added yet", TypeName(typeid(*this)));
    return *_owner;
}

Handle<Component> SceneMember::AddComponent(const ClassInfo& type)
{
    // A type that cannot be created and one that is no component both end as null, and so in the
    // same error. A Transform is refused because SceneObject::Make gives each object its own.
    const Ptr<Component> component = type.CanCreate() ? type.Create().As<Component>() : nullptr;
    if (!component || component.Is<Transform>())
        throw ArgumentError("{} is not a component that can be added", type.FullName());
    Adopt(component);
    Attach(*component);
    return component;
}

void SceneMember::Join(SceneObject& owner)
{
    _owner = &owner;
    _objectHandle = &owner;
    _transformHandle = owner._transform;
}

void SceneMember::Attach(Component& component)
{
    SceneObject& owner = Owner();
    component.Join(owner);
    owner._components.push_back(&component);
    owner.Touch();
    // Last, because creation steps may run here and must find the component joined and listed.
    component.Refresh();
}

Component* SceneMember::Search(Scope scope, Matcher matches, std::vector<Component*>* all) const
{
    const SceneObject& owner = Owner();
    for (Component* component : owner._components) {
        if (!matches(*component))
            continue;
        if (!all)
            return component;
        all->push_back(component);
    }

    if (scope == Scope::Self)
        return nullptr;
    if (scope == Scope::Ancestors) {
        const Transform* parent = owner._transform->ParentPointer();
        return parent ? parent->Search(scope, matches, all) : nullptr;
    }
    // Only the children's own switches are tested, not the starting object's. A search for active
    // descendants that starts on an inactive object therefore still looks at its components and
    // goes down.
    for (const Transform* child : owner._transform->ChildPointers())
        if (scope == Scope::Descendants || child->_owner->IsActiveSelf())
            if (Component* found = child->Search(scope, matches, all))
                return found;
    return nullptr;
}

void SceneMember::SendMessage(std::string_view method, const Value& argument) const
{
    // A copy, since a handler may add or destroy components of this object.
    const std::vector<Component*> receivers = Owner()._components;
    for (Component* component : receivers) {
        const Instance instance = Instance::Of(*component);
        const MethodInfo* handler =
            instance.Class && !component->IsDestroyed() ? instance.Class->FindMethod(method) : nullptr;
        if (handler)
            Boundary(method, [&] { handler->Call(instance, {&argument, 1}); });
    }
}
