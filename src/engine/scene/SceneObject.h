#pragma once

#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

#include <cstdint>

/// A node of the scene: a name, a transform and components. A template is a tree of these that lies outside the
/// scene: it is never active, runs no steps, and is there to be given to Instantiate.
class SceneObject final : public SceneMember {
public:
    /// An active object at the origin of its parent, on the parent's layer.
    static Handle<SceneObject> Create(std::string name = "Object", const Handle<Transform>& parent = {});
    /// The root of a new template.
    static Handle<SceneObject> CreateTemplate(std::string name);

    void SetName(std::string name) override;
    /// The names from the root down, as "a/b/c".
    std::string Path() const;

    std::string Tag = "Untagged";
    int Layer() const { return _layer; }
    /// Ignores, with a warning, a layer outside 0 to 31.
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _active; }
    void SetActive(bool active);

    bool IsTemplate() const;
    /// Takes a root out of the scene to serve as a template, or lets a template in.
    void SetIsTemplate(bool isTemplate);
    /// Lets a root outlive the loading of another scene.
    bool SurvivesSceneLoad = false;

    /// Differs after any change of local pose, activity, layer, children or components here or below, and after Touch.
    uint64_t TreeStamp() const;
    void Touch();

    /// For hot loops that add and destroy nothing. The transform comes first.
    std::span<Component* const> ComponentPointers() const { return _components; }
    Transform& TransformReference() const { return *_transform; }

private:
    friend class Component;
    friend class Scene;
    friend class SceneMember;
    friend class Transform;
    friend class TreeCopier;

    void TearDown() override;
    void RefreshActivity();
    void SpreadActivity();
    static void RefreshAffected(size_t first);
    void ReleaseChildrenIntoScene();
    void CollectTree(std::vector<SceneObject*>& objects);
    void RunDestroySteps();
    void BuryWithComponents();
    static Handle<SceneObject> Make(std::string name, Transform* parent, bool isTemplate);

    Transform* _transform = nullptr;
    std::vector<Component*> _components;
    uint64_t _treeStamp = 0;
    int _layer = Layers::Default;
    bool _activeSelf = true;
    bool _active = true;
    bool _templateRoot = false;
    bool _condemned = false;
};

/// Copies a template or a live tree into the scene as "<name>(Clone)". References inside the tree lead to the copies;
/// meshes, materials and textures are shared. Creation steps run inside the call, with the copy already in its place.
/// The copy keeps the original's local pose, unless `keepWorldPose`.
Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent = {},
                                bool keepWorldPose = false);
Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, Vector3 position, Quaternion rotation,
                                const Handle<Transform>& parent = {});

/// Copies the component's object, and gives the copy's component.
template <std::derived_from<Component> T, class... Placement>
Handle<T> Instantiate(const Handle<T>& original, const Placement&... placement)
{
    return Instantiate(original->GetObject(), placement...)->template GetComponent<T>();
}
