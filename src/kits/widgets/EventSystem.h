#pragma once

#include "engine/math/Vector2.h"
#include "runtime/Handle.h"

#include <functional>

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
/// Also where the UI lay in either of the two frames last drawn, where KeepPlace keeps it, or where a popup's shield or
/// frame lay a moment ago and went without the player's answer: a touch that comes down there may have been aimed at
/// what the player saw there, such as a popup that has just finished closing by itself.
bool IsOrWasOverUi(Vector2 screenPoint);
/// Keeps the place where the object's collider showed in the last frame drawn from passing touches on to what lay
/// behind it, for a while after the object goes: a button that went as the player reached for it, whose touch comes
/// down a moment later, is no tap on the world under it.
void KeepPlace(const Handle<SceneObject>& object, float seconds);
bool IsOverCanvas(Vector2 screenPoint);
/// The object that a click there would reach now. A press reaches an object only where it also lay in front in the two
/// frames last drawn, the last that the player may have seen when pressing, and where nothing that lay over it, or a
/// cover such as a popup's shield, went there in the last moment unless the player's own press or key sent it, and
/// where it did not come in the last moment over what the player's last press reached, as a popup over its opener;
/// elsewhere it reaches nothing.
Handle<SceneObject> ClickTargetAt(Vector2 screenPoint);

/// Things drawn over the widgets, such as a picture that the player arranges over a screen, take the pointer where
/// they lie: a press or the wheel there reaches no widget under them. Each is known by its owner until removed.
void AddDrawnOver(const void* owner, std::function<bool(Vector2 screenPoint)> liesAt);
void RemoveDrawnOver(const void* owner);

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
