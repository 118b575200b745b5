#pragma once

#include "engine/scene/SceneObject.h"

/// The loading of a scene in the background. It stops at a progress of 0.9 while activation is not allowed, and is
/// done once the scene has replaced the old one, between two frames. While it waits, the scene's objects are already
/// built, as templates, so that none of them runs; the switch then only swaps the scenes.
class SceneLoad : public Operation {
public:
    bool AllowActivation = true;

    bool IsDone() override { return _done; }
    float Progress() const { return _done ? 1 : 0.9f; }

private:
    friend class Scene;
    std::string _name;
    Handle<SceneObject> _built;
    bool _buildTried = false;
    bool _done = false;
};

/// All objects that are not templates. Searches go in pre-order and see only active objects.
class Scene {
public:
    Scene() = delete;

    /// Active or not.
    static std::vector<Handle<SceneObject>> Roots();
    /// By name or by "a/b/c" path, which starts at a root only if it begins with "/".
    static Handle<SceneObject> Find(std::string_view path);
    static Handle<SceneObject> FindWithTag(std::string_view tag);
    static std::vector<Handle<SceneObject>> FindAllWithTag(std::string_view tag);

    template <class T> static Handle<T> FindFirst()
    {
        return SceneMember::HandleTo<T>(Search(&SceneMember::IsA<T>, nullptr));
    }

    template <class T> static std::vector<Handle<T>> FindAll()
    {
        std::vector<Component*> found;
        Search(&SceneMember::IsA<T>, &found);
        return SceneMember::HandlesTo<T>(found);
    }

    /// The scene loaded last.
    static const std::string& Name();
    /// Replaces, when this frame has ended, all roots but those that survive a load by "scenes/<name>.xml".
    static void Load(std::string name);
    static Ptr<SceneLoad> LoadInBackground(std::string name);
    /// As Load, within the call; for the host and for tests. Throws when the scene is missing or faulty.
    static void LoadNow(const std::string& name);

private:
    friend class Frame;
    static Component* Search(SceneMember::Matcher matches, std::vector<Component*>* all);
    static void ActivatePendingLoad();
    static void Replace(const std::string& name, const Handle<SceneObject>& holder);
    static void Abandon(SceneLoad& load);
    static void Reset();
};
