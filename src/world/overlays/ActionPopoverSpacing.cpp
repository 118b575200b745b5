#include "world/overlays/ActionPopoverSpacing.h"

#include "controller/GameController.h"
#include "engine/math/Rect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Widget.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/reflection/Describe.h"
#include "simulation/views/CharacterActionPopover.h"
#include "ui/framework/widgets/AnimatedActionPopover.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"
#include "world/overlays/AskingBubble.h"
#include "world/overlays/FurnitureActionPopover.h"
#include "world/overlays/WorldOverlay.h"

#include <algorithm>
#include <cmath>

namespace {

struct Shown {
    Handle<Transform> Popover;
    Rect Area;
    /// Units of the overlay's space to one of the button's layout, which the gap is given in.
    float Scale = 1;
    /// A shopper's: it stays over her, and the pieces' bubbles keep clear of it.
    bool Stays = false;
};

/// Its follower hides it while its piece is off the screen, and leaves it where it was.
bool IsOnScreen(const Component& popover)
{
    if (const auto panel = popover.GetComponent<Ui::Panel>())
        return panel->IsEnabled();
    const auto widget = popover.GetComponent<Ui::Widget>();
    return !widget || widget->Alpha() > 0;
}

/// Where the button is, in the overlay's plane; none while it is hidden.
std::optional<Shown> ButtonArea(const Component& popover, const SceneObject* button)
{
    if (!button || !button->IsActiveInHierarchy())
        return std::nullopt;
    const auto rect = button->GetComponent<Ui::RectTransform>();
    if (!rect)
        return std::nullopt;
    const auto corners = rect->WorldCorners();
    Vector2 low{corners[0].X, corners[0].Y}, high = low;
    for (const Vector3& corner : corners) {
        low = {std::min(low.X, corner.X), std::min(low.Y, corner.Y)};
        high = {std::max(high.X, corner.X), std::max(high.Y, corner.Y)};
    }
    if (high.X <= low.X || high.Y <= low.Y || rect->Height() <= 0)
        return std::nullopt;
    return Shown{popover.GetTransform(), Rect::FromMinMax(low, high), (high.Y - low.Y) / rect->Height()};
}

/// Where the piece's bubble shows its button, or its clock while the staff are on their way; none while it shows
/// neither.
std::optional<Shown> ButtonArea(const FurnitureActionPopover& popover)
{
    const auto& animated = popover.AnimatedActionPopover;
    if (!animated)
        return std::nullopt;
    for (const auto& button : {animated->CoinButton, animated->CleanUpButton, animated->SoldOutButton})
        if (button)
            if (auto shown = ButtonArea(popover, button->GetObject().Get()))
                return shown;
    if (popover.WaitingView)
        return ButtonArea(popover, popover.WaitingView.Get());
    return std::nullopt;
}

/// The button that a bubble over a shopper or the pet asks to be tapped with; none while it asks nothing.
const SceneObject* AskingButton(const Component& component)
{
    if (const auto* shopper = dynamic_cast<const CharacterActionPopover*>(&component))
        return shopper->CleanUpButton.Get();
    if (const auto* other = dynamic_cast<const AskingBubble*>(&component))
        return other->AskingButton();
    return nullptr;
}

/// The bubbles among the overlay's that stay over whom they follow while they ask to be tapped: the shoppers' and the
/// pet's.
std::vector<Shown> BubblesAsking(const Transform& overlay)
{
    std::vector<Shown> asking;
    for (const Transform* child : overlay.ChildPointers()) {
        if (!child || !child->GetObject()->IsActiveInHierarchy())
            continue;
        for (const Handle<Component>& component : child->GetComponents<Component>()) {
            const SceneObject* button = component ? AskingButton(*component) : nullptr;
            if (!button || !IsOnScreen(*component))
                continue;
            if (auto shown = ButtonArea(*component, button)) {
                shown->Stays = true;
                asking.push_back(*shown);
            }
            break;
        }
    }
    return asking;
}

Rect Grown(const Rect& rect, float by)
{
    return Rect::FromMinMax(rect.Min() - Vector2{by, by}, rect.Max() + Vector2{by, by});
}

/// Rounds of moves that bring a bubble out from under what covers it: one for each of a corner's two bars.
constexpr int RoomRounds = 3;

/// The move, in pixels, that brings a bubble from off the screen or from under a screen's panel, bar or button to the
/// nearest place where it shows whole and clear of the bubbles already placed, which lie `gap` around it; where there
/// is none, to the place that hides least of it. Without any, it stays.
Vector2 IntoRoom(Rect area, const WorldOverlay::Room& room, const std::vector<Rect>& placed, float gap)
{
    std::vector<Rect> kept;
    kept.reserve(placed.size());
    for (const Rect& other : placed)
        kept.push_back(Grown(other, gap * 0.99f));
    const auto hidden = [&](const Rect& at) {
        float part = room.HiddenPart(at);
        for (const Rect& other : kept)
            part += WorldOverlay::Room::SharedArea(at, other);
        return part < 1 ? 0 : part;
    };
    const Vector2 start = area.Min();
    float hiddenNow = hidden(area);
    for (int round = 0; round < RoomRounds && hiddenNow > 0; ++round) {
        // Just clear of each side of everything in the way, and just inside the screen's edges.
        std::vector<Vector2> moves{Vector2{std::clamp(area.X, room.Free.X, room.Free.XMax() - area.Width) - area.X,
                                           std::clamp(area.Y, room.Free.Y, room.Free.YMax() - area.Height) - area.Y}};
        const auto clearOf = [&](const Rect& cover, float margin) {
            if (!area.Overlaps(Grown(cover, margin * 0.99f)))
                return;
            moves.push_back({cover.X - margin - area.XMax(), 0});
            moves.push_back({cover.XMax() + margin - area.X, 0});
            moves.push_back({0, cover.Y - margin - area.YMax()});
            moves.push_back({0, cover.YMax() + margin - area.Y});
        };
        for (const Rect& cover : room.Covered)
            clearOf(cover, WorldOverlay::Room::Margin);
        for (const Rect& other : placed)
            clearOf(other, gap);
        std::optional<Vector2> best;
        float leastHidden = hiddenNow, shortest = 0;
        for (const Vector2 move : moves) {
            const float part = hidden(Rect{area.X + move.X, area.Y + move.Y, area.Width, area.Height});
            const float length = move.Magnitude();
            if (part < leastHidden || (best && part == leastHidden && length < shortest))
                best = move, leastHidden = part, shortest = length;
        }
        if (!best)
            break;
        area.X += best->X;
        area.Y += best->Y;
        hiddenNow = leastHidden;
    }
    return area.Min() - start;
}

}

void ActionPopoverSpacing::OnLateFrame()
{
    const auto game = GameController::Instance();
    if (!game || !game->FurnitureService)
        return;
    std::vector<Shown> shown;
    Handle<Component> any;
    for (const auto& view : game->FurnitureService->FurnitureViewList) {
        const auto popover = view ? view->FurnitureActionPopover : nullptr;
        if (!popover || !popover->GetObject()->IsActiveInHierarchy() || !IsOnScreen(*popover))
            continue;
        if (const auto bubble = ButtonArea(*popover))
            shown.push_back(*bubble), any = popover;
    }
    // The front of the room is lower on the screen; its bubbles stay where their pieces put them.
    std::ranges::stable_sort(shown, {}, [](const Shown& bubble) { return bubble.Area.Y; });
    // A shopper asking for help stands still under her bubble, and a player looks for it over her: the pieces' bubbles
    // move clear of it, as of one in front. So does the pet's, which follows it wherever it wanders. These bubbles keep
    // clear of one another as the pieces' do, the one nearer the front staying over its own.
    if (!any && !_overlay)
        if (const auto camera = Scene::FindWithTag("WorldOverlayCamera"))
            _overlay = camera->GetTransform()->Parent();
    const Handle<Transform> overlay = any ? any->GetTransform()->Parent() : _overlay;
    std::vector<Shown> asking = overlay ? BubblesAsking(*overlay) : std::vector<Shown>{};
    if (shown.empty() && asking.size() < 2) {
        _read.clear();
        _bubbles.clear();
        _moves.clear();
        return;
    }
    std::ranges::stable_sort(asking, {}, [](const Shown& bubble) { return bubble.Area.Y; });
    if (!any)
        any = asking.front().Popover->GetComponent<Component>();
    if (!any)
        return;
    shown.insert(shown.begin(), asking.begin(), asking.end());
    // A bubble under the screens' bars and buttons, or off the screen, could not be tapped: each is brought clear of
    // them, in pixels, after it has moved clear of its neighbours.
    const auto viewer = Ui::InputCamera::Of(*any->GetObject());
    const auto camera = viewer ? viewer->GetCamera() : nullptr;
    const std::optional<WorldOverlay::Room> room =
        camera ? std::optional<WorldOverlay::Room>{std::in_place, *any} : std::nullopt;
    const Ui::Affine toScreen = camera ? Ui::Stage::WorldToScreen(*camera) : Ui::Affine{};
    // The same bubbles at the same places, under the same bars and columns, move the same way: make the moves found
    // last time. Each follower puts its bubble back over its piece every frame, so a move is made anew each frame.
    std::vector<float> read;
    read.reserve(shown.size() * 9 + (room ? room->Covered.size() * 4 + 4 : 0) + 8);
    read.insert(read.end(), {float(shown.size()), float(room ? room->Covered.size() : 0)});
    std::vector<const Transform*> bubbles;
    for (const Shown& bubble : shown)
        bubbles.push_back(bubble.Popover.Get());
    const auto readRect = [&](const Rect& rect) { read.insert(read.end(), {rect.X, rect.Y, rect.Width, rect.Height}); };
    for (const Shown& bubble : shown) {
        const Vector3 at = bubble.Popover->Position();
        read.insert(read.end(), {at.X, at.Y, at.Z, bubble.Scale, bubble.Stays ? 1.f : 0.f});
        readRect(bubble.Area);
    }
    if (room) {
        readRect(room->Free);
        for (const Rect& cover : room->Covered)
            readRect(cover);
    }
    read.insert(read.end(), {toScreen.XAxis.X, toScreen.XAxis.Y, toScreen.YAxis.X, toScreen.YAxis.Y, toScreen.Origin.X,
                             toScreen.Origin.Y, Gap, room ? 1.f : 0.f});
    if (read == _read && bubbles == _bubbles) {
        for (const Move& move : _moves)
            if (move.Popover)
                move.Popover->SetPosition(move.Popover->Position() + Vector3{move.X, move.Y, 0});
        return;
    }
    _read = std::move(read);
    _bubbles = std::move(bubbles);
    _moves.clear();
    const Ui::Affine toPlane = toScreen.Inverse();
    for (size_t index = 0; index < shown.size(); ++index) {
        // The shopper's bubble in front of all stays over her.
        if (index == 0 && shown[index].Stays)
            continue;
        Rect& area = shown[index].Area;
        const Vector2 start = area.Min();
        // The overlay's space is scaled to the screen, so a gap in the layout's units would be far too wide there.
        const float gap = Gap * shown[index].Scale;
        // A bubble moved to just clear another may fall short of the gap by a rounding error: that still clears it.
        const float reach = gap * 0.99f;
        // Each move may run into another bubble that was already placed: look again until none is in the way. After a
        // few rounds it only rises, which always ends.
        bool moved = true;
        for (int round = 0; moved; ++round) {
            moved = false;
            for (size_t placed = 0; placed < index; ++placed) {
                const Rect& other = shown[placed].Area;
                if (area.X >= other.XMax() + reach || other.X >= area.XMax() + reach ||
                    area.Y >= other.YMax() + reach || other.Y >= area.YMax() + reach)
                    continue;
                // A bubble off to one side of the other moves further that way, so that neighbours stand in a row
                // at their own pieces' heights; only one right above the other rises over it.
                const float aside = area.Center().X - other.Center().X;
                if (round < SidewaysRounds && std::abs(aside) >= area.Width * OffCentre)
                    area.X = aside < 0 ? other.X - gap - area.Width : other.XMax() + gap;
                else
                    area.Y = other.YMax() + gap;
                moved = true;
            }
        }
        if (room) {
            std::vector<Rect> placed;
            for (size_t other = 0; other < index; ++other)
                placed.push_back(toScreen(shown[other].Area));
            const Rect pixels = toScreen(area);
            const Vector2 move = toPlane.Turn(IntoRoom(pixels, *room, placed, gap * pixels.Width / area.Width));
            area.X += move.X;
            area.Y += move.Y;
        }
        if (const Vector2 shift = area.Min() - start; shift != Vector2{}) {
            const auto& transform = shown[index].Popover;
            transform->SetPosition(transform->Position() + Vector3{shift.X, shift.Y, 0});
            _moves.push_back({transform, shift.X, shift.Y});
        }
    }
}

DESCRIBE(ActionPopoverSpacing)
{
    Base<Component>();
    FIELDS(Gap);
}
