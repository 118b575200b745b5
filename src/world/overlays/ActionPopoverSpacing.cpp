#include "world/overlays/ActionPopoverSpacing.h"

#include "app/GameController.h"
#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/AnimatedActionPopover.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"
#include "world/overlays/FurnitureActionPopover.h"

#include <algorithm>

namespace {

struct Shown {
    Handle<Transform> Popover;
    Rect Area;
    /// Units of the overlay's space to one of the button's layout, which the gap is given in.
    float Scale = 1;
};

/// Its follower hides it while its piece is off the screen, and leaves it where it was.
bool IsOnScreen(const Component& popover)
{
    if (const auto panel = popover.GetComponent<Ui::Panel>())
        return panel->IsEnabled();
    const auto widget = popover.GetComponent<Ui::Widget>();
    return !widget || widget->Alpha() > 0;
}

/// Where the popover's button is, in the overlay's plane; none while it shows no button.
std::optional<Shown> ButtonArea(const FurnitureActionPopover& popover)
{
    const auto& animated = popover.AnimatedActionPopover;
    if (!animated)
        return std::nullopt;
    for (const auto& button : {animated->CoinButton, animated->CleanUpButton, animated->SoldOutButton}) {
        if (!button || !button->GetObject()->IsActiveInHierarchy())
            continue;
        const auto rect = button->GetComponent<Ui::RectTransform>();
        if (!rect)
            continue;
        const auto corners = rect->WorldCorners();
        Vector2 low{corners[0].X, corners[0].Y}, high = low;
        for (const Vector3& corner : corners) {
            low = {std::min(low.X, corner.X), std::min(low.Y, corner.Y)};
            high = {std::max(high.X, corner.X), std::max(high.Y, corner.Y)};
        }
        if (high.X > low.X && high.Y > low.Y && rect->Height() > 0)
            return Shown{popover.GetTransform(), Rect::FromMinMax(low, high), (high.Y - low.Y) / rect->Height()};
    }
    return std::nullopt;
}

}

void ActionPopoverSpacing::OnLateFrame()
{
    const auto game = GameController::Instance();
    if (!game || !game->FurnitureService)
        return;
    std::vector<Shown> shown;
    for (const auto& view : game->FurnitureService->FurnitureViewList) {
        const auto popover = view ? view->FurnitureActionPopover : nullptr;
        if (!popover || !popover->GetObject()->IsActiveInHierarchy() || !IsOnScreen(*popover))
            continue;
        if (const auto bubble = ButtonArea(*popover))
            shown.push_back(*bubble);
    }
    // The front of the room is lower on the screen; its bubbles stay where their pieces put them.
    std::ranges::stable_sort(shown, {}, [](const Shown& bubble) { return bubble.Area.Y; });
    for (size_t index = 0; index < shown.size(); ++index) {
        Rect& area = shown[index].Area;
        const float start = area.Y;
        // The overlay's space is scaled to the screen, so a gap in the layout's units would be far too wide there.
        const float gap = Gap * shown[index].Scale;
        // Each rise may run into another bubble that was already placed: look again until none is in the way.
        for (bool moved = true; moved;) {
            moved = false;
            for (size_t placed = 0; placed < index; ++placed) {
                const Rect& other = shown[placed].Area;
                if (area.X < other.XMax() && other.X < area.XMax() && area.Y < other.YMax() + gap &&
                    other.Y < area.YMax()) {
                    area.Y = other.YMax() + gap;
                    moved = true;
                }
            }
        }
        if (area.Y != start) {
            const auto& transform = shown[index].Popover;
            transform->SetPosition(transform->Position() + Vector3{0, area.Y - start, 0});
        }
    }
}

DESCRIBE(ActionPopoverSpacing)
{
    Base<Component>();
    FIELDS(Gap);
}
