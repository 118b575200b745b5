#pragma once

#include "engine/scene/SceneObject.h"

namespace Ui {
class InputCamera;
}

/// The layer "UI", on which every screen lies.
namespace ViewKit::UILayer {

/// Empty when the scene has none.
Handle<Ui::InputCamera> FindCamera(int layer = Layers::UI);

/// The size of the screen in layout units.
Vector2 Size();

/// Switches the UI camera's touch and mouse input.
void SetInputEnabled(bool enabled);

/// Makes `child` the last child of `parent`, at its origin and unscaled.
void Place(const Handle<Transform>& child, const Handle<Transform>& parent);

/// Gives the object a panel with a depth of its own, so that all under it is ordered as one. Unless the object has a
/// rectangle already, it fills its parent.
void GiveOwnPanel(const Handle<SceneObject>& object);

/// A new object on the layer with one component.
template <class T> Handle<T> Create(std::string name)
{
    const Handle<SceneObject> object = SceneObject::Create(std::move(name));
    object->SetLayer(Layers::UI);
    return object->AddComponent<T>();
}

}
