/*
 * Searches walk the active objects under the root transforms, and scene loads go through a single
 * pending slot. Load and LoadInBackground only record a request; ActivatePendingLoad later builds
 * the objects under a holder, if that has not been done ahead, and Replace destroys the old roots
 * before it releases the new ones. LoadNow does the same within the call. The scene name and the
 * pending load are shared state, which Reset clears.
 */
#include "engine/scene/Scene.h"

#include "engine/resources/Resources.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/Log.h"

namespace {

std::string loadedName;
Ptr<SceneLoad> pendingLoad;

/// The scene's objects under an inactive holder. Throws when the scene is missing or faulty.
Handle<SceneObject> Build(const std::string& name)
{
    return TemplateBuilder::Build(TemplateNode::Load(Resources::Source(), "scenes/" + name), Resources::Source());
}

/// Visits active objects in pre-order until one is accepted.
template <class Test> Handle<SceneObject> FirstActive(std::span<Transform* const> transforms, const Test& accepts)
{
    for (const Transform* transform : transforms) {
        const Handle<SceneObject>& object = transform->GetObject();
        // Nothing below an inactive object is active, so its whole subtree is skipped.
        if (!object->IsActiveInHierarchy())
            continue;
        if (accepts(*object))
            return object;
        if (Handle<SceneObject> found = FirstActive(transform->ChildPointers(), accepts))
            return found;
    }
    return {};
}

// Matches from the end of the path upwards, taking off one name and one slash per level. For
// "a/b", the object b leaves "a/", and its parent a leaves nothing: a match, whatever lies above
// a. For "/a/b", a leaves "/", which matches only if a has no parent.
bool IsAt(const Transform* transform, std::string_view path)
{
    if (!transform || !path.ends_with(transform->Name()))
        return false;
    path.remove_suffix(transform->Name().size());
    if (path.empty() || path == "/")
        return path.empty() || !transform->ParentPointer();
    return path.ends_with('/') && IsAt(transform->ParentPointer(), path.substr(0, path.size() - 1));
}

}

std::vector<Handle<SceneObject>> Scene::Roots()
{
    std::vector<Handle<SceneObject>> roots;
    for (const Transform* root : Transform::Roots())
        if (!root->GetObject()->IsTemplate())
            roots.push_back(root->GetObject());
    return roots;
}

Handle<SceneObject> Scene::Find(std::string_view path)
{
    return FirstActive(Transform::Roots(),
                       [path](SceneObject& object) { return IsAt(&object.TransformReference(), path); });
}

Handle<SceneObject> Scene::FindWithTag(std::string_view tag)
{
    return FirstActive(Transform::Roots(), [tag](SceneObject& object) { return object.Tag == tag; });
}

std::vector<Handle<SceneObject>> Scene::FindAllWithTag(std::string_view tag)
{
    std::vector<Handle<SceneObject>> found;
    FirstActive(Transform::Roots(), [&](SceneObject& object) {
        if (object.Tag == tag)
            found.emplace_back(&object);
        // Accepting none keeps the walk going through all active objects.
        return false;
    });
    return found;
}

Component* Scene::Search(SceneMember::Matcher matches, std::vector<Component*>* all)
{
    // With a list, the search of a root gives null even when it has found something, so the loop
    // goes on to the other roots.
    for (const Transform* root : Transform::Roots())
        if (root->GetObject()->IsActiveInHierarchy())
            if (Component* found = root->Search(SceneMember::Scope::ActiveDescendants, matches, all))
                return found;
    return nullptr;
}

const std::string& Scene::Name()
{
    return loadedName;
}
void Scene::Load(std::string name)
{
    LoadInBackground(std::move(name));
}

Ptr<SceneLoad> Scene::LoadInBackground(std::string name)
{
    // The earlier request gives way. It is marked as done, so that code waiting for it is not held
    // up for ever.
    if (pendingLoad)
        Abandon(*pendingLoad);
    pendingLoad = New<SceneLoad>();
    pendingLoad->_name = std::move(name);
    return pendingLoad;
}

void Scene::Replace(const std::string& name, const Handle<SceneObject>& holder)
{
    loadedName = name;
    // Roots() gives a copy, as each destruction changes the real list. A destruction step may also
    // destroy a later root, whose handle is then empty.
    for (const Handle<SceneObject>& root : Roots())
        if (root && !root->SurvivesSceneLoad)
            DestroyNow(root);
    // The children leave the holder first, or they would be destroyed with it.
    holder->ReleaseChildrenIntoScene();
    DestroyNow(holder);
}

void Scene::LoadNow(const std::string& name)
{
    // Build finishes before Replace begins, so a scene that fails to build leaves the old one in
    // place.
    Replace(name, Build(name));
}

void Scene::ActivatePendingLoad()
{
    if (!pendingLoad)
        return;
    if (!pendingLoad->AllowActivation) {
        // One attempt per load: a failed build is not repeated on each call while activation
        // waits.
        if (!std::exchange(pendingLoad->_buildTried, true)) {
            try {
                pendingLoad->_built = Build(pendingLoad->_name);
            } catch (const std::exception& error) {
                // Building it again at the switch reports the fault there, where the old scene would have ended.
                Log::Info("The next scene did not build ahead, and is built again at the switch: {}", FullText(error));
            }
        }
        return;
    }
    // The slot is emptied first, so a step that asks for another scene during the switch records a
    // new request and does not abandon this one.
    const Ptr<SceneLoad> load = std::exchange(pendingLoad, nullptr);
    Boundary("loading a scene", [&] {
        const Handle<SceneObject> built = std::exchange(load->_built, {});
        Replace(load->_name, built ? built : Build(load->_name));
    });
    load->_done = true;
}

void Scene::Abandon(SceneLoad& load)
{
    load._done = true;
    // Without a prebuilt scene the handle is empty, and DestroyNow does nothing.
    DestroyNow(std::exchange(load._built, {}));
}

void Scene::Reset()
{
    loadedName.clear();
    // The temporary Ptr keeps the load alive until Abandon returns.
    if (pendingLoad)
        Abandon(*std::exchange(pendingLoad, nullptr));
}
