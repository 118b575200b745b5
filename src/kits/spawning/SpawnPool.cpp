/*
 * Keeps a list of the copies it has made, each with its template and whether it is waiting for
 * reuse. Spawn takes a waiting copy of the same template before it instantiates another, and
 * Despawn marks a copy as waiting and parks it under the pool. Spawning by name looks up the
 * template and then goes the same way.
 */
#include "kits/spawning/SpawnPool.h"

#include "engine/scene/Scene.h"
#include "runtime/reflection/Describe.h"

Handle<SpawnPool> SpawnPool::Find(std::string_view name)
{
    const Handle<SceneObject> object = Scene::Find(name);
    return object ? object->GetComponent<SpawnPool>() : nullptr;
}

void SpawnPool::Add(const Handle<SceneObject>& original)
{
    if (std::ranges::count(Templates, original) == 0)
        Templates.push_back(original);
}

Handle<SceneObject> SpawnPool::Spawn(std::string_view name, const Handle<Transform>& parent)
{
    const Handle<SceneObject> original = TemplateNamed(name);
    return original ? Spawn(original, parent) : nullptr;
}

Handle<SceneObject> SpawnPool::Spawn(const Handle<SceneObject>& original, const Handle<Transform>& parent)
{
    // The original must exist, as its pose is read before anything else.
    const Transform& pose = *original->GetTransform();
    Add(original);
    // Copies that were destroyed, by Clear or elsewhere, leave the list only here. This comes
    // before the search, so that no doomed copy is handed out again.
    std::erase_if(_members, [](const Member& member) { return !member.Copy || member.Copy->IsDoomed(); });

    Handle<SceneObject> object;
    const auto waiting = std::ranges::find_if(
        _members, [&](const Member& member) { return member.IsWaiting && member.Original == original; });
    if (waiting != _members.end()) {
        waiting->IsWaiting = false;
        object = waiting->Copy;
        object->GetTransform()->SetParent(parent, false);
        // Set after the parent, so that whatever pose the copy came back with is replaced by the
        // template's, relative to the new parent.
        object->GetTransform()->SetLocalPose(pose.LocalPosition(), pose.LocalRotation(), pose.LocalScale());
    } else {
        object = Instantiate(original, parent);
        _members.push_back({original, object});
    }
    if (object)
        object->SetActive(true);
    return object;
}

void SpawnPool::Despawn(const Handle<SceneObject>& object)
{
    if (!object || object->IsDoomed())
        return;
    if (const auto member = std::ranges::find(_members, object, &Member::Copy); member != _members.end())
        member->IsWaiting = true;
    else
        Destroy(object);
    object->SetActive(false);
    // The handle is tested again, since the object may be gone after the steps above.
    if (object)
        object->GetTransform()->SetParent(GetTransform(), false);
}

void SpawnPool::Clear()
{
    // Copies in use are left alone and can still come back through Despawn.
    for (const Member& member : _members)
        if (member.IsWaiting)
            Destroy(member.Copy);
}

Handle<SceneObject> SpawnPool::TemplateOf(const Handle<SceneObject>& copy) const
{
    const auto member = std::ranges::find(_members, copy, &Member::Copy);
    return member != _members.end() ? member->Original : nullptr;
}

Handle<SceneObject> SpawnPool::TemplateNamed(std::string_view name) const
{
    // Empty entries are passed over, and of several templates with one name the first is taken.
    const auto found = std::ranges::find_if(
        Templates, [name](const Handle<SceneObject>& original) { return original && original->Name() == name; });
    return found == Templates.end() ? nullptr : *found;
}

DESCRIBE(SpawnPool)
{
    Base<Component>();
    FIELDS(Templates);
}
