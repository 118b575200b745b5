#pragma once

#include "engine/scene/CopyMap.h"
#include "engine/scene/SceneObject.h"

/// What Instantiate does, but for letting the copy into the scene.
class TreeCopier {
public:
    /// The copy is still a template.
    static Handle<SceneObject> Copy(SceneObject& original, Transform* parent);

private:
    void CopyObjects(const SceneObject& original, SceneObject& copy);
    void CopyFields(Component& original, Component& copy) const;

    CopyMap _map;
    std::vector<std::pair<Component*, Component*>> _components;
    const SceneObject* _root = nullptr;
};
