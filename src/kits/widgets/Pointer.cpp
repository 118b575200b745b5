/*
 * Turns the press, moves and release of one pointer into calls on handlers and into scrolling.
 * Press records the target, Move starts a drag once the pointer is far enough from where it went
 * down, and Release ends what was begun before it decides between click and drop. The pressed
 * object and the scroll view found at the start of the drag stay the same until the release,
 * wherever the pointer goes.
 */
#include "kits/widgets/Pointer.h"

#include "engine/scene/Time.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/DragScrollView.h"
#include "kits/widgets/ScrollView.h"
#include "runtime/Log.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr float DoubleClickSeconds = 0.35f;

void Click(const Handle<SceneObject>& object)
{
    // Shared by every Pointer, so two fingers can make one double click. A double click clears the
    // memory, so a third quick click starts anew: clicks at 1.0, 1.2 and 1.4 seconds give single,
    // double, single. The second click raises OnClick too, before OnDoubleClick.
    static Handle<SceneObject> lastClicked;
    static float lastTime = 0;
    const bool twice = lastClicked == object && Time::UnscaledSinceStart() - lastTime < DoubleClickSeconds;
    lastClicked = twice ? Handle<SceneObject>() : object;
    lastTime = Time::UnscaledSinceStart();
    NotifyHandlers(object, &PointerHandler::OnClick);
    if (twice)
        NotifyHandlers(object, &PointerHandler::OnDoubleClick);
}

} // namespace

void NotifyHandlers(const Handle<SceneObject>& object, const std::function<void(PointerHandler&)>& call, bool always)
{
    // Tolerates an empty handle, so callers pass whatever lies under the pointer. `always` does
    // not help an inactive object.
    if (!object || !object->IsActiveInHierarchy())
        return;
    if (const Handle<Button> button = object->GetComponent<Button>(); button && !button->IsInteractable() && !always)
        return;
    // A handler that hides the object does not keep the event from the next one.
    for (const Handle<Component>& component : object->GetComponents<Component>()) {
        if (auto* handler = dynamic_cast<PointerHandler*>(component.Get()); handler && component->IsEnabled())
            Boundary("an input event", [&] { call(*handler); });
    }
}

Handle<ScrollView> Pointer::ScrollViewFor(const Handle<SceneObject>& object, Vector2 direction)
{
    // A tie, and so the zero direction that Press passes, counts as vertical. For a drag of (12,
    // -5) a list that moves only vertically is passed over for a horizontal view around it, and
    // returned only if no view further out fits.
    const bool horizontal = std::abs(direction.X) > std::abs(direction.Y);
    Handle<ScrollView> nearest;
    for (const Transform* above = object ? &object->TransformReference() : nullptr; above;
         above = above->ParentPointer()) {
        const Handle<DragScrollView> relay = above->GetComponent<DragScrollView>();
        const Handle<ScrollView> view = relay && relay->IsEnabled() ? relay->Target : above->GetComponent<ScrollView>();
        if (!view || !view->IsActiveAndEnabled())
            continue;
        if (horizontal ? view->CanMoveHorizontally() : view->CanMoveVertically())
            return view;
        if (!nearest)
            nearest = view;
    }
    return nearest;
}

void Pointer::Press(const Handle<SceneObject>& target, Vector2 position, Thresholds thresholds)
{
    *this = {};
    _down = _mayClick = true;
    _pressed = target;
    _thresholds = thresholds;
    _start = _last = position;
    if (const Handle<ScrollView> view = ScrollViewFor(target, {}))
        view->ClearMomentum();
    NotifyHandlers(target, [](PointerHandler& handler) { handler.OnPress(true); });
}

void Pointer::BeginDrag(Vector2 distance)
{
    _dragging = true;
    const auto keeps = [](const Handle<PointerHandler>& handler) { return handler->KeepsDrags(); };
    if (_pressed && std::ranges::none_of(_pressed->GetComponents<PointerHandler>(), keeps))
        _scrolled = ScrollViewFor(_pressed, distance);
    NotifyHandlers(_pressed, &PointerHandler::OnDragStart);
    if (_scrolled)
        Boundary("the start of a drag", [&] { _scrolled->BeginDrag(); });
}

void Pointer::Move(const Handle<SceneObject>& under, Vector2 position)
{
    const Vector2 distance = position - _start;
    // Below the threshold _last stays at the press, so the first delta holds the whole way: with
    // Drag at 5, moves to 3 and then 8 pixels give nothing and then 8.
    if (position == _last || (!_dragging && distance.Magnitude() <= _thresholds.Drag))
        return;
    if (!_dragging)
        BeginDrag(distance);
    // Outside a scroll view a wandering pointer still clicks, if it is released on what it pressed.
    if (distance.Magnitude() > _thresholds.Click && (_scrolled || !_pressed || !_pressed->GetComponent<Button>()))
        _mayClick = false;

    const Vector2 delta = position - std::exchange(_last, position);
    NotifyHandlers(_pressed, [delta](PointerHandler& handler) { handler.OnDrag(delta); });
    if (_scrolled)
        Boundary("a drag", [&] { _scrolled->Drag(delta); });
    if (under != _draggedOver) {
        NotifyHandlers(std::exchange(_draggedOver, under), &PointerHandler::OnDragOut);
        NotifyHandlers(under, &PointerHandler::OnDragOver);
    }
}

void Pointer::Release(const Handle<SceneObject>& under, bool cancelled)
{
    // The state is emptied before anything is called, so a handler that presses anew meets a fresh
    // Pointer and is not overwritten afterwards.
    const Pointer ended = std::exchange(*this, {});
    if (ended._scrolled)
        Boundary("the end of a drag", [&] { ended._scrolled->EndDrag(); });
    if (ended._dragging) {
        NotifyHandlers(ended._draggedOver, &PointerHandler::OnDragOut);
        NotifyHandlers(ended._pressed, &PointerHandler::OnDragEnd);
    }
    NotifyHandlers(ended._pressed, [](PointerHandler& handler) { handler.OnPress(false); });
    if (cancelled || !ended._pressed)
        return;
    // A drag released on its own object is a click or nothing, never a drop.
    if (ended._mayClick && under == ended._pressed)
        Click(ended._pressed);
    else if (ended._dragging && under != ended._pressed)
        NotifyHandlers(under, [&](PointerHandler& handler) { handler.OnDrop(ended._pressed); });
}

} // namespace Ui
