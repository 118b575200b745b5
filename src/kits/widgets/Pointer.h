#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/PointerHandler.h"

namespace Ui {

class ScrollView;

/// Calls the enabled pointer handlers of an active object, each as a boundary. A button that is not interactable
/// keeps all events from its object, unless `always`, which is for ending what has begun.
void NotifyHandlers(const Handle<SceneObject>& object, const std::function<void(PointerHandler&)>& call,
                    bool always = false);

/// The mouse or one finger, from press to release: the event system's way of making clicks, drags and drops.
class Pointer {
public:
    struct Thresholds {
        float Drag = 0;
        float Click = 0;
    };

    const Handle<SceneObject>& Pressed() const { return _pressed; }
    bool IsDown() const { return _down; }

    void Press(const Handle<SceneObject>& target, Vector2 position, Thresholds thresholds);
    /// `under` is the object at the position.
    void Move(const Handle<SceneObject>& under, Vector2 position);
    void Release(const Handle<SceneObject>& under, bool cancelled);

    /// The nearest enabled scroll view around an object that can move that way, or else the nearest at all.
    static Handle<ScrollView> ScrollViewFor(const Handle<SceneObject>& object, Vector2 direction);

private:
    void BeginDrag(Vector2 distance);

    bool _down = false;
    bool _dragging = false;
    bool _mayClick = false;
    Thresholds _thresholds;
    Vector2 _start;
    Vector2 _last;
    Handle<SceneObject> _pressed;
    Handle<SceneObject> _draggedOver;
    Handle<ScrollView> _scrolled;
};

} // namespace Ui
