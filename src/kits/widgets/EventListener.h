/*
 * Relays handler calls on an object to signals, so that other code can subscribe without writing a
 * handler of its own. An enabled listener is itself a pointer handler, so the event system counts
 * its object as taking the pointer, not as a mere cover.
 */
#pragma once

#include "engine/scene/SceneObject.h"
#include "kits/widgets/PointerHandler.h"
#include "runtime/Signal.h"

namespace Ui {

/// The input events of one object as signals. Each passes that object first.
class EventListener : public Component, public PointerHandler {
public:
    // Event<bool> is Signal<Handle<SceneObject>, bool>, and Event<> carries the object alone.
    template <class... Args> using Event = Signal<Handle<SceneObject>, Args...>;

    Event<> Submitted;
    Event<> Clicked;
    Event<> DoubleClicked;
    Event<bool> Hovered;
    Event<bool> Pressed;
    Event<bool> Selected;
    // Carries the vertical notches only, so a purely sideways turn of the wheel arrives as 0.
    Event<float> Scrolled;
    Event<> DragStarted;
    Event<Vector2> Dragged;
    Event<> DraggedOver;
    Event<> DraggedOut;
    Event<> DragEnded;
    Event<Handle<SceneObject>> Dropped;
    // Comes only while the object is selected. Return raises this first and Submitted after it.
    Event<Key> KeyPressed;
    // True once the mouse has rested for a second, false when it moves on.
    Event<bool> Tooltip;

    /// Adds one when the object has none, and a collider too if it has a
    /// rectangle but no collider.
    static Handle<EventListener> Get(const Handle<SceneObject>& object);

    void OnSubmit() override { Submitted.Raise(GetObject()); }
    void OnClick() override { Clicked.Raise(GetObject()); }
    void OnDoubleClick() override { DoubleClicked.Raise(GetObject()); }
    void OnHover(bool isOver) override { Hovered.Raise(GetObject(), isOver); }
    void OnPress(bool isDown) override { Pressed.Raise(GetObject(), isDown); }
    void OnSelect(bool selected) override { Selected.Raise(GetObject(), selected); }
    void OnScroll(float notches) override { Scrolled.Raise(GetObject(), notches); }
    void OnDragStart() override { DragStarted.Raise(GetObject()); }
    void OnDrag(Vector2 delta) override { Dragged.Raise(GetObject(), delta); }
    void OnDragOver() override { DraggedOver.Raise(GetObject()); }
    void OnDragOut() override { DraggedOut.Raise(GetObject()); }
    void OnDragEnd() override { DragEnded.Raise(GetObject()); }
    // The receiving object comes first and the dropped one second.
    void OnDrop(const Handle<SceneObject>& dropped) override { Dropped.Raise(GetObject(), dropped); }
    void OnKey(Key key) override { KeyPressed.Raise(GetObject(), key); }
    void OnTooltip(bool show) override { Tooltip.Raise(GetObject(), show); }
};

} // namespace Ui
