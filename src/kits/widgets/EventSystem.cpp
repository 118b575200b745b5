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
#include <limits>
#include <map>
#include <span>

namespace Ui::EventSystem {
namespace {

constexpr float TooltipSeconds = 1;
/// A touch comes down this long at most after the player chose where to put it, from what the screen showed then.
constexpr float ReactionSeconds = 0.4f;
/// What goes this soon after the player pressed a button or a key went because of it, as a popup closed by its button.
constexpr float AnswerSeconds = 0.75f;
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
    /// When the player last pressed something that acts on a press or a click, or a key.
    float AnsweredAt = -std::numeric_limits<float>::infinity();
    /// What the player's last press reached that acts on it, such as the button that opens a popup.
    Handle<SceneObject> LastPressed;
} state;

/// One collider as a frame showed it, kept after the frame so that a touch can be weighed against what the player saw.
struct ShownCollider {
    Handle<SceneObject> Owner;
    Affine FromScreen;
    Rect Clip;
    Vector2 Center;
    Vector2 Extent;
    /// Takes touches only to keep them from what lies behind it, as a popup's frame or the shield under a popup do.
    bool Covers = false;

    bool IsHitAt(Vector2 point) const
    {
        const Vector2 offset = FromScreen(point) - Center;
        return Clip.Contains(point) && std::abs(offset.X) < Extent.X && std::abs(offset.Y) < Extent.Y;
    }
};

/// The colliders of one frame drawn, from the back to the front, and when it was drawn (unscaled).
struct ShownFrame {
    float Time = 0;
    std::vector<ShownCollider> Colliders;
};

/// The frames drawn last, the last first: the two last and all of the last ReactionSeconds. A press goes down while the
/// player looks at one frame, and is read a frame later at most: by then a popup whose close had been seen running may
/// have gone, or a button that timed out, and what lay under it would take a press that the player meant for them.
std::vector<ShownFrame> shown;

/// Whether each item of the stage, by its place in the stage's list, takes touches only to cover what lies behind it,
/// as the stage's version found it.
std::vector<bool> covering;
int coveringVersion = -1;

/// Colliders that went from the screen a moment ago and still keep touches from what lay behind them, each until its
/// time (unscaled) runs out.
std::vector<std::pair<ShownCollider, float>> kept;

/// What is drawn over the widgets and takes the pointer where it lies, by owner.
std::vector<std::pair<const void*, std::function<bool(Vector2)>>> drawnOver;

bool IsDrawnOver(Vector2 point)
{
    return std::ranges::any_of(drawnOver, [point](const auto& over) { return over.second(point); });
}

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

/// The two frames last shown.
std::span<const ShownFrame> LastTwo()
{
    return std::span(shown).first(std::min<std::size_t>(shown.size(), 2));
}

/// Whether the object lay in front at the point in both frames last shown, so that the player saw it there.
bool HeldStill(const Handle<SceneObject>& owner, Vector2 point)
{
    return shown.size() >= 2 && std::ranges::all_of(LastTwo(), [&](const ShownFrame& frame) {
               const ShownCollider* collider = ShownAt(frame.Colliders, point);
               return collider && collider->Owner == owner;
           });
}

bool IsShownIn(const ShownFrame& frame, const Handle<SceneObject>& owner)
{
    return std::ranges::find(frame.Colliders, owner, &ShownCollider::Owner) != frame.Colliders.end();
}

/// Whether the player pressed a button or a key so soon before the object was last shown that it went because of it.
bool WentInAnswer(const Handle<SceneObject>& owner)
{
    const auto last = std::ranges::find_if(shown, [&](const ShownFrame& frame) { return IsShownIn(frame, owner); });
    return last != shown.end() && state.AnsweredAt >= last->Time - AnswerSeconds;
}

/// Whether, in the last ReactionSeconds, something lay in front at the point that has gone since without the player's
/// answer (a popup that closed by itself, a panel that timed out), over the object or as a cover: a touch that comes
/// down there now was aimed at it, and is spent on its place rather than reaching what it uncovered. A touch on what
/// the player's own tap or key closed, or on what only came in its place, goes through.
bool WasJustUncovered(const Handle<SceneObject>& owner, Vector2 point)
{
    if (shown.empty())
        return false;
    const float since = shown.front().Time - ReactionSeconds;
    for (const ShownFrame& frame : std::span(shown).subspan(1)) {
        if (frame.Time < since)
            break;
        const ShownCollider* front = ShownAt(frame.Colliders, point);
        if (!front || front->Owner == owner || IsShownIn(shown.front(), front->Owner))
            continue;
        const bool wasBehind = owner && std::ranges::any_of(frame.Colliders, [&](const ShownCollider& collider) {
                                   return collider.Owner == owner && collider.IsHitAt(point);
                               });
        if ((front->Covers || wasBehind) && !WentInAnswer(front->Owner))
            return true;
    }
    return false;
}

/// Whether the object came in front at the point after the player pressed what lay there a moment ago, as a popup
/// comes over the button that opened it: a press there now, while the popup's first moment runs, was aimed at that
/// button again, and does nothing, rather than reach the popup's shade and close the popup that the first one opened.
bool CameOverTheLastPress(const Handle<SceneObject>& owner, Vector2 point)
{
    if (!state.LastPressed || owner == state.LastPressed || shown.empty())
        return false;
    // Still there, under what came: one that went or moved away uncovered what is there now, which the press may take.
    const auto& now = shown.front().Colliders;
    if (std::ranges::none_of(now, [&](const ShownCollider& collider) {
            return collider.Owner == state.LastPressed && collider.IsHitAt(point);
        }))
        return false;
    const float since = shown.front().Time - ReactionSeconds;
    for (const ShownFrame& frame : std::span(shown).subspan(1)) {
        if (frame.Time < since)
            break;
        const ShownCollider* front = ShownAt(frame.Colliders, point);
        if (front && front->Owner == state.LastPressed)
            return true;
    }
    return false;
}

/// Whether the object takes the pointer's events, or moves a list with a drag, rather than only keeping them from what
/// lies behind it.
bool TakesPointer(const Handle<SceneObject>& object)
{
    return std::ranges::any_of(object->GetComponents<Component>(),
                               [](const Handle<Component>& component) {
                                   return component->IsEnabled() && dynamic_cast<PointerHandler*>(component.Get());
                               }) ||
           Pointer::ScrollViewFor(object, {});
}

void RememberShownFrame()
{
    const std::vector<StageItem>& items = Stage::Get().Items();
    if (coveringVersion != Stage::Get().Version()) {
        coveringVersion = Stage::Get().Version();
        covering.assign(items.size(), false);
        for (std::size_t index = 0; index < items.size(); ++index)
            covering[index] = items[index].Touchable && !TakesPointer(items[index].Owner);
    }
    ShownFrame frame{Time::UnscaledSinceStart(), {}};
    for (std::size_t index = 0; index < items.size(); ++index) {
        const StageItem& item = items[index];
        if (!item.Touchable || !item.Touchable->IsEnabled() || !item.Viewer->GetCamera()->IsEnabled())
            continue;
        frame.Colliders.push_back(
            {item.Owner, item.Actual.ToScreen.Inverse(), item.Actual.Clip, item.Touchable->Center.XY(),
             Vector2{std::abs(item.Touchable->Size.X), std::abs(item.Touchable->Size.Y)} / 2, covering[index]});
    }
    shown.insert(shown.begin(), std::move(frame));
    while (shown.size() > 2 && shown.back().Time < shown.front().Time - ReactionSeconds)
        shown.pop_back();
}

void Press(Pointer& pointer, Device device)
{
    const StageItem* item = IsDrawnOver(state.Position) ? nullptr : ItemAt(state.Position, device);
    if (!item)
        return Select({});
    if (!HeldStill(item->Owner, state.Position) || WasJustUncovered(item->Owner, state.Position) ||
        CameOverTheLastPress(item->Owner, state.Position)) {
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
    if (TakesPointer(target)) {
        state.AnsweredAt = Time::UnscaledSinceStart();
        state.LastPressed = target;
    }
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
    if (notches == Vector2::Zero || IsDrawnOver(state.Position))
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
    if (Input::WasPressed(Key::Back) || Input::WasPressed(Key::Escape) || Input::WasPressed(Key::Return))
        state.AnsweredAt = Time::UnscaledSinceStart();
    ReadMouse();
    ReadFingers();
    ReadKeys();
});

// After the frame is drawn, before what it destroyed goes.
const FrameHook rememberShown(FramePhase::End, &RememberShownFrame, -10);
const FrameHook forget(FramePhase::Shutdown, [] {
    state = {};
    shown.clear();
    covering.clear();
    coveringVersion = -1;
    kept.clear();
    drawnOver.clear();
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
    return owner && HeldStill(owner, screenPoint) && !WasJustUncovered(owner, screenPoint) &&
                   !CameOverTheLastPress(owner, screenPoint)
               ? owner
               : nullptr;
}

bool IsOrWasOverUi(Vector2 screenPoint)
{
    ForgetKeptPlaces();
    return IsOverUi(screenPoint) ||
           std::ranges::any_of(
               LastTwo(), [&](const ShownFrame& frame) { return ShownAt(frame.Colliders, screenPoint) != nullptr; }) ||
           std::ranges::any_of(kept, [&](const auto& place) { return place.first.IsHitAt(screenPoint); }) ||
           WasJustUncovered({}, screenPoint);
}

void KeepPlace(const Handle<SceneObject>& object, float seconds)
{
    ForgetKeptPlaces();
    if (shown.empty())
        return;
    const auto drawn = std::ranges::find(shown.front().Colliders, object, &ShownCollider::Owner);
    if (drawn != shown.front().Colliders.end())
        kept.emplace_back(*drawn, Time::UnscaledSinceStart() + seconds);
}

void AddDrawnOver(const void* owner, std::function<bool(Vector2)> liesAt)
{
    RemoveDrawnOver(owner);
    drawnOver.emplace_back(owner, std::move(liesAt));
}

void RemoveDrawnOver(const void* owner)
{
    std::erase_if(drawnOver, [owner](const auto& over) { return over.first == owner; });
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
