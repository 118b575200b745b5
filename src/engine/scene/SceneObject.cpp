/*
 * Creates objects, keeps their activity and change stamps in step with the tree, and destroys
 * them. A change of activity has two phases: SpreadActivity settles the flags of the subtree and
 * collects the components concerned, then RefreshAffected tells them, so that they see a finished
 * state. Destruction has two as well: the destroy steps run over the whole tree, then the objects
 * are buried, children before parents.
 */
#include "engine/scene/SceneObject.h"

#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {

/// Components whose object's activity has changed and that have not been told yet. Nested changes stack on top.
std::vector<Component*> affected;
// Starts above the 0 of a new object, which therefore does not pass for touched already.
uint64_t currentStamp = 1;

}

Handle<SceneObject> SceneObject::Create(std::string name, const Handle<Transform>& parent)
{
    return Make(std::move(name), parent.Get(), false);
}
Handle<SceneObject> SceneObject::CreateTemplate(std::string name)
{
    return Make(std::move(name), nullptr, true);
}

Handle<SceneObject> SceneObject::Make(std::string name, Transform* parent, bool isTemplate)
{
    SceneObject& object = *NewThing<SceneObject>();
    Transform& transform = *NewThing<Transform>();
    object._name = std::move(name);
    object._transform = &transform;
    object._components.push_back(&transform);
    object._templateRoot = isTemplate;
    // Set directly, not by SpreadActivity, as there are no components to tell yet. A child made
    // inside a template comes out inactive, because its parent is.
    object._active = !isTemplate && (!parent || parent->_owner->_active);
    object._layer = parent ? parent->_owner->_layer : Layers::Default;
    // Both joins need _transform set, and come before Link, which touches the tree through the
    // owner.
    object.Join(object);
    transform.Join(object);
    transform.Link(parent);
    return &object;
}

void SceneObject::SetName(std::string name)
{
    SceneThing::SetName(std::move(name));
    // A new name changes what look-ups by path find, so the versions above must change too.
    if (Transform* parent = _transform ? _transform->_parent : nullptr)
        parent->ChangedBelow();
}

std::string SceneObject::Path() const
{
    const Transform* parent = _transform ? _transform->_parent : nullptr;
    return parent ? parent->_owner->Path() + "/" + Name() : Name();
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= Layers::Count)
        return Log::Warning("\"{}\" cannot move to layer {}", Name(), layer);
    if (std::exchange(_layer, layer) != layer)
        Touch();
}

void SceneObject::SetLayerRecursively(int layer)
{
    SetLayer(layer);
    for (Transform* child : _transform->_children)
        child->_owner->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active)
{
    if (std::exchange(_activeSelf, active) != active)
        RefreshActivity();
}

bool SceneObject::IsTemplate() const
{
    return _templateRoot || (_transform->_parent && _transform->_parent->_owner->IsTemplate());
}

void SceneObject::SetIsTemplate(bool isTemplate)
{
    _templateRoot = isTemplate;
    RefreshActivity();
}

// Moves the counter on if this stamp is the current one. With both at 5, it gives 5 and sets the
// counter to 6; the next Touch writes 6, and the reader sees a difference. Without a change, a
// second read gives 5 again.
uint64_t SceneObject::TreeStamp() const
{
    if (_treeStamp == currentStamp)
        ++currentStamp;
    return _treeStamp;
}

// Stamps advance only when read, so a run of changes climbs the tree once.
void SceneObject::Touch()
{
    // The climb may stop at a node with the current stamp because the nodes above it have that
    // stamp too. Link and Unlink touch the parent to keep this true.
    for (Transform* node = _transform; node && node->_owner->_treeStamp != currentStamp; node = node->_parent)
        node->_owner->_treeStamp = currentStamp;
}

void SceneObject::RefreshActivity()
{
    if (IsDestroyed())
        return;
    Touch();
    const size_t first = affected.size();
    SpreadActivity();
    RefreshAffected(first);
}

void SceneObject::SpreadActivity()
{
    const Transform* parent = _transform->_parent;
    const bool active = _activeSelf && !_templateRoot && !_tearingDown && (!parent || parent->_owner->_active);
    // If this object's activity stays the same, so does that of everything below it.
    if (std::exchange(_active, active) == active)
        return;
    Touch();
    // Skips the transform, which is at index 0.
    for (Component* component : std::span(_components).subspan(1)) {
        affected.push_back(component);
        if (!active)
            component->StopAllRoutines();
    }
    for (Transform* child : _transform->_children)
        child->_owner->SpreadActivity();
}

void SceneObject::RefreshAffected(size_t first)
{
    // By index, because a refresh may change activity again and make the list grow. If this call
    // covers entries 0 to 2, a nested one starts at 3 and cuts the list back to 3 when it ends.
    for (size_t index = first; index < affected.size(); ++index)
        affected[index]->Refresh();
    affected.resize(first);
}

// All the new roots are active, and so can be found, before the first creation step runs.
void SceneObject::ReleaseChildrenIntoScene()
{
    const size_t first = affected.size();
    // Children() is a copy; Unlink shortens the real list during the loop.
    for (const Handle<Transform>& child : _transform->Children()) {
        child->Unlink();
        child->Link(nullptr);
        child->_owner->SpreadActivity();
    }
    RefreshAffected(first);
}

void SceneObject::CollectTree(std::vector<SceneObject*>& objects)
{
    objects.push_back(this);
    for (Transform* child : _transform->_children)
        child->_owner->CollectTree(objects);
}

void SceneObject::RunDestroySteps()
{
    _tearingDown = true;
    // A copy, as a destroy step may change the list.
    for (Component* component : std::vector(_components))
        component->RunDestroyStep();
}

void SceneObject::TearDown()
{
    // DestroyNow has set _tearingDown by now, so this makes the whole tree inactive, and its
    // components hear of that before the first destroy step.
    RefreshActivity();

    // Steps may destroy, rescue or add descendants, so the tree is read again until it holds nothing new.
    std::vector<SceneObject*> condemned;
    for (bool grew = true; grew && !IsDestroyed();) {
        grew = false;
        std::vector<SceneObject*> tree;
        CollectTree(tree);
        for (SceneObject* object : tree) {
            // Earlier steps may have destroyed this object or moved it out of the tree since it
            // was read. The _condemned flag keeps the steps from running twice for one object.
            if (object->_condemned || object->IsDestroyed() || IsDestroyed() ||
                !object->_transform->IsInside(_transformHandle))
                continue;
            grew = object->_condemned = true;
            condemned.push_back(object);
            object->RunDestroySteps();
        }
    }
    for (SceneObject* object : condemned)
        object->BuryWithComponents();
}

void SceneObject::BuryWithComponents()
{
    if (IsDestroyed())
        return;
    _tearingDown = true;
    // Relies on each TearDown to take its component off the list. The transform stays, as it
    // refuses to be torn down alone.
    while (_components.size() > 1)
        _components.back()->TearDown();
    while (!_transform->_children.empty())
        _transform->_children.back()->_owner->BuryWithComponents();
    // Something released above may have buried this object in the meantime.
    if (IsDestroyed())
        return;
    _transform->Unlink();
    _transform->Bury();
    Bury();
    // From here on Owner() throws for both.
    _transform->_owner = _owner = nullptr;
    _transform = nullptr;
    _components.clear();
}

DESCRIBE(SceneObject)
{
    Accessor("Name", &Type::Name, &Type::SetName);
    Accessor("Active", &Type::IsActiveSelf, &Type::SetActive);
    Accessor("Layer", &Type::Layer, &Type::SetLayer);
    FIELDS(Tag);
    METHODS(SetActive);
}
