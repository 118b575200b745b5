#include "kits/widgets/EventSystem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Pointer.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/drawing/Stage.h"

#include <algorithm>
#include <array>
#include <map>

namespace Ui::EventSystem {
namespace {

constexpr float TooltipSeconds = 1;
/// A resting mouse looks this rarely at what has come to lie under it.
constexpr int HoverInterval = 8;

enum class Device { Any, Mouse, Touch };

struct State {
    bool Enabled = true;
    Pointer Mouse;
    std::map<int, Pointer> Fingers;
    Vector2 Position;
    bool MouseHasMoved = false;
    Handle<SceneObject> Hovered;
    Handle<SceneObject> Selected;
    float RestingSince = 0;
    bool ShowsTooltip = false;
} state;

/// One collider as a frame showed it, kept after the frame so that a touch can be weighed against what the player saw.
struct ShownCollider {
    Handle<SceneObject> Owner;
    Affine FromScreen;
    Rect Clip;
    Vector2 Center;
    Vector2 Extent;

    bool IsHitAt(Vector2 point) const
    {
        const Vector2 offset = FromScreen(point) - Center;
        return Clip.Contains(point) && std::abs(offset.X) < Extent.X && std::abs(offset.Y) < Extent.Y;
    }
};

/// The colliders of the last frame drawn and of the one before it, from the back to the front. A press goes down while
/// the player looks at one frame, and is read a frame later at most: by then a popup whose close had been seen running
/// may have gone, or a button that timed out, and what lay under it would take a press that the player meant for them.
std::array<std::vector<ShownCollider>, 2> shown;

/// Colliders that went from the screen a moment ago and still keep touches from what lay behind them, each until its
/// time (unscaled) runs out.
std::vector<std::pair<ShownCollider, float>> kept;

/// Lets those go whose time has run out.
void ForgetKeptPlaces()
{
    const float now = Time::UnscaledSinceStart();
    std::erase_if(kept, [now](const auto& place) { return place.second <= now; });
}

/// The pointer is good until the scene changes. Only the front-most collider at the point may take it: one whose camera
/// takes no input now (during a transition, or while a canvas screen has the pointer) still covers what lies below,
/// so that a tap on a popup drawn over a canvas screen, or on one that is leaving, never reaches the screen beneath.
const StageItem* ItemAt(Vector2 point, Device device)
{
    const std::vector<StageItem>& items = Stage::Get().Items();
    const auto front = std::find_if(items.rbegin(), items.rend(), [point](const StageItem& item) {
        return item.Touchable && item.IsHitAt(point) && item.Viewer->GetCamera()->IsEnabled();
    });
    if (front == items.rend())
        return nullptr;
    const bool listens = state.Enabled && (device == Device::Mouse ? front->Viewer->UseMouse : front->Viewer->UseTouch);
    return device == Device::Any || front->Rank.InCanvas || listens ? &*front : nullptr;
}

Handle<SceneObject> OwnerAt(Vector2 point, Device device)
{
    const StageItem* item = ItemAt(point, device);
    return item ? item->Owner : nullptr;
}

/// The front-most collider at the point in a frame that has been shown. Whether its camera took input then does not
/// matter: the player saw the same screen whether or not it listened, as while a canvas screen had the pointer.
const ShownCollider* ShownAt(const std::vector<ShownCollider>& frame, Vector2 point)
{
    const auto front = std::ranges::find_if(frame.rbegin(), frame.rend(),
                                            [point](const ShownCollider& collider) { return collider.IsHitAt(point); });
    return front == frame.rend() ? nullptr : &*front;
}

/// Whether the object lay in front at the point in both frames last shown, so that the player saw it there.
bool HeldStill(const Handle<SceneObject>& owner, Vector2 point)
{
    return std::ranges::all_of(shown, [&](const std::vector<ShownCollider>& frame) {
        const ShownCollider* collider = ShownAt(frame, point);
        return collider && collider->Owner == owner;
    });
}

void RememberShownFrame()
{
    std::vector<ShownCollider> frame;
    for (const StageItem& item : Stage::Get().Items()) {
        if (!item.Touchable || !item.Touchable->IsEnabled() || !item.Viewer->GetCamera()->IsEnabled())
            continue;
        frame.push_back({item.Owner, item.Actual.ToScreen.Inverse(), item.Actual.Clip, item.Touchable->Center.XY(),
                         Vector2{std::abs(item.Touchable->Size.X), std::abs(item.Touchable->Size.Y)} / 2});
    }
    shown.back() = std::exchange(shown.front(), std::move(frame));
}

void Press(Pointer& pointer, Device device)
{
    const StageItem* item = ItemAt(state.Position, device);
    if (!item)
        return Select({});
    if (!HeldStill(item->Owner, state.Position)) {
        // The press still stops a list that is coasting under it, whose rows pass beneath the pointer.
        if (const Handle<ScrollView> view = Pointer::ScrollViewFor(item->Owner, {}))
            view->ClearMomentum();
        return Select({});
    }
    const InputCamera& camera = *item->Viewer;
    const Pointer::Thresholds thresholds =
        device == Device::Mouse ? Pointer::Thresholds{camera.MouseDragThreshold, camera.MouseClickThreshold}
                                : Pointer::Thresholds{camera.TouchDragThreshold, camera.TouchClickThreshold};
    const Handle<SceneObject> target = item->Owner;
    Select(target);
    pointer.Press(target, state.Position, thresholds);
}

void Follow(Pointer& pointer, Device device, bool released, bool cancelled)
{
    if (!pointer.IsDown())
        return;
    pointer.Move(OwnerAt(state.Position, device), state.Position);
    if (released)
        pointer.Release(OwnerAt(state.Position, device), cancelled);
}

void ShowTooltip(bool show)
{
    if (std::exchange(state.ShowsTooltip, show) != show)
        NotifyHandlers(state.Hovered, [show](PointerHandler& handler) { handler.OnTooltip(show); }, true);
}

void Hover(bool moved)
{
    if (moved) {
        state.RestingSince = Time::UnscaledSinceStart();
        ShowTooltip(false);
    }
    if (!state.MouseHasMoved || state.Mouse.IsDown() || (!moved && Time::FrameCount() % HoverInterval != 0))
        return;
    if (const Handle<SceneObject> under = OwnerAt(state.Position, Device::Mouse); under != state.Hovered) {
        ShowTooltip(false);
        NotifyHandlers(
            std::exchange(state.Hovered, under), [](PointerHandler& handler) { handler.OnHover(false); }, true);
        NotifyHandlers(under, [](PointerHandler& handler) { handler.OnHover(true); });
    }
    ShowTooltip(Time::UnscaledSinceStart() - state.RestingSince >= TooltipSeconds);
}

void TurnWheel()
{
    const Vector2 notches{-Input::SidewaysWheel(), Input::Wheel()};
    if (notches == Vector2::Zero)
        return;
    const Handle<SceneObject> under = OwnerAt(state.Position, Device::Mouse);
    NotifyHandlers(under, [&](PointerHandler& handler) { handler.OnScroll(notches.Y); });
    if (const Handle<ScrollView> view = Pointer::ScrollViewFor(under, notches))
        view->Scroll(notches.X + notches.Y);
}

void ReadMouse()
{
    state.Position = Input::MousePosition();
    const bool moved = Input::MouseDelta() != Vector2::Zero;
    const bool released = state.Mouse.IsDown() && !Input::IsHeld(MouseButton::Left);
    state.MouseHasMoved = state.MouseHasMoved || moved;
    if (Input::WasPressed(MouseButton::Left))
        Press(state.Mouse, Device::Mouse);
    else if (moved || released)
        Follow(state.Mouse, Device::Mouse, released, false);
    Hover(moved || released);
    TurnWheel();
}

void ReadFingers()
{
    for (const Touch& touch : Input::Touches()) {
        state.Position = touch.Position;
        if (touch.Phase == TouchPhase::Began)
            Press(state.Fingers[touch.Id], Device::Touch);
        else if (touch.Phase != TouchPhase::Stationary)
            Follow(state.Fingers[touch.Id], Device::Touch, touch.IsOver(), touch.Phase == TouchPhase::Canceled);
        if (touch.IsOver())
            state.Fingers.erase(touch.Id);
    }
}

void ReadKeys()
{
    if (!state.Selected)
        return;
    for (int code = 1; code < static_cast<int>(Key::Count); ++code) {
        if (const auto key = static_cast<Key>(code); Input::WasPressed(key))
            NotifyHandlers(state.Selected, [key](PointerHandler& handler) { handler.OnKey(key); });
    }
    if (Input::WasPressed(Key::Return))
        NotifyHandlers(state.Selected, &PointerHandler::OnSubmit);
}

const FrameHook readInput(FramePhase::Input, [] {
    if (Root::Active().empty())
        return;
    ReadMouse();
    ReadFingers();
    ReadKeys();
});

// After the frame is drawn, before what it destroyed goes.
const FrameHook rememberShown(FramePhase::End, &RememberShownFrame, -10);
const FrameHook forget(FramePhase::Shutdown, [] {
    state = {};
    shown = {};
    kept.clear();
});

} // namespace

bool IsEnabled()
{
    return state.Enabled;
}

void SetEnabled(bool enabled)
{
    state.Enabled = enabled;
}

Handle<SceneObject> ObjectAt(Vector2 screenPoint)
{
    return OwnerAt(screenPoint, Device::Any);
}

bool IsOverCanvas(Vector2 screenPoint)
{
    const StageItem* item = ItemAt(screenPoint, Device::Any);
    return item && item->Rank.InCanvas;
}

Handle<SceneObject> ClickTargetAt(Vector2 screenPoint)
{
    const Handle<SceneObject> owner = OwnerAt(screenPoint, Device::Mouse);
    return owner && HeldStill(owner, screenPoint) ? owner : nullptr;
}

bool IsOrWasOverUi(Vector2 screenPoint)
{
    ForgetKeptPlaces();
    return IsOverUi(screenPoint) ||
           std::ranges::any_of(
               shown,
               [&](const std::vector<ShownCollider>& frame) { return ShownAt(frame, screenPoint) != nullptr; }) ||
           std::ranges::any_of(kept, [&](const auto& place) { return place.first.IsHitAt(screenPoint); });
}

void KeepPlace(const Handle<SceneObject>& object, float seconds)
{
    ForgetKeptPlaces();
    const auto drawn = std::ranges::find(shown.front(), object, &ShownCollider::Owner);
    if (drawn != shown.front().end())
        kept.emplace_back(*drawn, Time::UnscaledSinceStart() + seconds);
}

bool IsPressed(const Handle<SceneObject>& object)
{
    return object && (state.Mouse.Pressed() == object || std::ranges::any_of(state.Fingers, [&](const auto& finger) {
                          return finger.second.Pressed() == object;
                      }));
}

bool IsAnyPressed()
{
    return state.Mouse.IsDown() ||
           std::ranges::any_of(state.Fingers, [](const auto& finger) { return finger.second.IsDown(); });
}

Handle<SceneObject> HoveredObject()
{
    return state.Hovered;
}

Vector2 PointerPosition()
{
    return state.Position;
}

Handle<SceneObject> SelectedObject()
{
    return state.Selected;
}

void Select(const Handle<SceneObject>& object)
{
    if (object == state.Selected)
        return;
    NotifyHandlers(
        std::exchange(state.Selected, object), [](PointerHandler& handler) { handler.OnSelect(false); }, true);
    NotifyHandlers(object, [](PointerHandler& handler) { handler.OnSelect(true); });
}

} // namespace Ui::EventSystem
