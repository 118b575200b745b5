#pragma once

#include "engine/scene/SceneObject.h"

/// Hands out copies of templates and takes them back for reuse. A reused object keeps the components and children
/// that it was given: spawning only resets its pose and activates it.
class SpawnPool : public Component {
public:
    /// The entries, each known by its template's name.
    std::vector<Handle<SceneObject>> Templates;

    /// By the name of its object, among the active ones.
    static Handle<SpawnPool> Find(std::string_view name);

    bool Contains(std::string_view name) const { return static_cast<bool>(TemplateNamed(name)); }
    /// Adding a template again changes nothing.
    void Add(const Handle<SceneObject>& original);

    /// Empty for an unknown name. The object has its template's local pose.
    Handle<SceneObject> Spawn(std::string_view name, const Handle<Transform>& parent = {});
    /// Makes the template's entry if need be.
    Handle<SceneObject> Spawn(const Handle<SceneObject>& original, const Handle<Transform>& parent = {});
    /// Deactivates the object and puts it under the pool. Doing so twice is harmless; a stranger is destroyed.
    void Despawn(const Handle<SceneObject>& object);
    /// Destroys the objects that wait in the pool. The entries stay.
    void Clear();
    /// The template that a copy of this pool was made from; empty for a stranger.
    Handle<SceneObject> TemplateOf(const Handle<SceneObject>& copy) const;

private:
    struct Member {
        Handle<SceneObject> Original;
        Handle<SceneObject> Copy;
        bool IsWaiting = false;
    };

    Handle<SceneObject> TemplateNamed(std::string_view name) const;

    std::vector<Member> _members;
};
