#pragma once

#include "engine/scene/SceneObject.h"

#include <deque>
#include <map>

namespace newframework {

/// Keeps closed views by name, inactive, and hands them out again. The first scene holds one; a second destroys its own
/// object.
class SpawnPool : public Component {
public:
    static Handle<SpawnPool> Instance();

    /// A kept object of that name, or else a copy of the template at the resource path. It lies at its parent's origin
    /// and on its layer.
    Handle<SceneObject> Spawn(const std::string& name, const Handle<Transform>& parent, const std::string& path);
    /// Keeps the object under its name, or destroys it at once.
    void DeSpawn(const Handle<SceneObject>& object, bool cache);
    /// Empty when there is no such template.
    static Handle<SceneObject> GetLoadedObject(const std::string& path);

private:
    void OnCreate() override;
    Handle<SceneObject> TakeKept(const std::string& name);

    std::map<std::string, std::deque<Handle<SceneObject>>> _pools;
};

}
