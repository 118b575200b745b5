#pragma once

#include "engine/scene/SceneThing.h"
#include "runtime/Value.h"

#include <string_view>
#include <type_traits>

class ClassInfo;
class Component;
class SceneObject;
class Transform;

/// What an object and its components have in common: from either one reaches the object, its transform and the
/// other components. Look-ups match bases and interfaces, begin with the object itself and go in pre-order.
class SceneMember : public SceneThing {
public:
    const Handle<SceneObject>& GetObject() const { return _objectHandle; }
    const Handle<Transform>& GetTransform() const { return _transformHandle; }

    /// On an active object the creation and enable steps run inside this call.
    template <class T, class... Args> Handle<T> AddComponent(Args&&... args)
    {
        const Handle<T> component = NewThing<T>(std::forward<Args>(args)...);
        Attach(*component);
        return component;
    }
    Handle<Component> AddComponent(const ClassInfo& type);

    template <class T> Handle<T> GetOrAddComponent()
    {
        const Handle<T> component = GetComponent<T>();
        return component ? component : AddComponent<T>();
    }

    template <class T> Handle<T> GetComponent() const { return First<T>(Scope::Self); }
    template <class T> Handle<T> GetComponentInParent() const { return First<T>(Scope::Ancestors); }
    template <class T> Handle<T> GetComponentInChildren(bool includeInactive = false) const
    {
        return First<T>(Below(includeInactive));
    }
    template <class T> std::vector<Handle<T>> GetComponents() const { return Every<T>(Scope::Self); }
    template <class T> std::vector<Handle<T>> GetComponentsInParent() const { return Every<T>(Scope::Ancestors); }
    template <class T> std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const
    {
        return Every<T>(Below(includeInactive));
    }

    /// Calls the described method of this name on every component of the object that has one. A method without
    /// parameters ignores the argument.
    void SendMessage(std::string_view method, const Value& argument = {}) const;

protected:
    /// The object; throws when this is destroyed, or is a component still under construction.
    SceneObject& Owner() const;

private:
    friend class Component;
    friend class Scene;
    friend class SceneObject;
    friend class Transform;

    enum class Scope { Self, Ancestors, ActiveDescendants, Descendants };
    using Matcher = bool (*)(Component&);

    static Scope Below(bool includeInactive) { return includeInactive ? Scope::Descendants : Scope::ActiveDescendants; }
    template <class T, class Base = Component> static bool IsA(Base& component)
    {
        return dynamic_cast<T*>(&component) != nullptr;
    }

    template <class T, class Base> static Handle<T> HandleTo(Base* component)
    {
        return Handle<T>(dynamic_cast<T*>(component));
    }

    template <class T> static std::vector<Handle<T>> HandlesTo(const std::vector<Component*>& components)
    {
        std::vector<Handle<T>> handles;
        handles.reserve(components.size());
        for (Component* component : components)
            handles.push_back(HandleTo<T>(component));
        return handles;
    }

    template <class T> Handle<T> First(Scope scope) const { return HandleTo<T>(Search(scope, &IsA<T>, nullptr)); }

    template <class T> std::vector<Handle<T>> Every(Scope scope) const
    {
        std::vector<Component*> found;
        Search(scope, &IsA<T>, &found);
        return HandlesTo<T>(found);
    }

    /// Gives the first match, or with a list, adds all of them to it.
    Component* Search(Scope scope, Matcher matches, std::vector<Component*>* all) const;
    void Attach(Component& component);
    void Join(SceneObject& owner);

    SceneObject* _owner = nullptr;
    Handle<SceneObject> _objectHandle;
    Handle<Transform> _transformHandle;
};
