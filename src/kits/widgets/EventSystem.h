#pragma once

#include "engine/math/Vector2.h"
#include "runtime/Handle.h"

class SceneObject;

/// Hands the mouse, fingers and keys to widgets and canvases, front to back, in
/// the input phase of each frame.
namespace Ui::EventSystem {

/// Off, only canvases get input.
bool IsEnabled();
void SetEnabled(bool enabled);

/// The front-most object with a collider at this screen point, whatever is
/// switched off.
Handle<SceneObject> ObjectAt(Vector2 screenPoint);
inline bool IsOverUi(Vector2 screenPoint)
{
    return static_cast<bool>(ObjectAt(screenPoint));
}
bool IsOverCanvas(Vector2 screenPoint);
/// The object that a click there would reach now.
Handle<SceneObject> ClickTargetAt(Vector2 screenPoint);

bool IsPressed(const Handle<SceneObject>& object);
/// Whether a pointer that went down on the UI is still down.
bool IsAnyPressed();
Handle<SceneObject> HoveredObject();
/// The screen position of the pointer whose event is running, or ran last.
Vector2 PointerPosition();

/// The object pressed last, which gets the keys.
Handle<SceneObject> SelectedObject();
void Select(const Handle<SceneObject>& object);

} // namespace Ui::EventSystem
