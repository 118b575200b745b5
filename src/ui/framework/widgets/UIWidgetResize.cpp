/*
 * Checks in each frame whether the padding has changed or a resize was asked for, and then fits
 * the background and the collider to the label. A change in the label's size is not noticed by
 * itself: set `ResizeNow` after it. While the label or background is absent, the request stays
 * pending.
 */
#include "ui/framework/widgets/UIWidgetResize.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Widget.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

void UIWidgetResize::OnFrame()
{
    if (!Label || !Background)
        return;
    // `_previousPadding` is empty until the first resize, so it cannot equal `Padding` and the
    // first frame with both widgets resizes.
    const bool isCurrent = (_relativeSize - Vector2{1, 1}).SqrMagnitude() < 1e-10f && _previousPadding == Padding;
    if (ResizeNow || !isCurrent)
        Resize();
}

void UIWidgetResize::Resize()
{
    ResizeNow = false;
    _relativeSize = {1, 1};
    _previousPadding = Padding;

    const auto place = Background->GetTransform();
    Vector3 position = place->LocalPosition();
    int width = Background->Width(), height = Background->Height();
    if (Style == Styles::Horizontal || Style == Styles::Both) {
        width = Truncate(static_cast<float>(Label->Width()) * _relativeSize.X) + Padding.Left + Padding.Right;
        // Uneven padding moves the centre. A label 100 wide with 10 on the left and 30 on the
        // right gives a width of 140 and X of 10: from -60 to 80, around a label centred at 0.
        position.X = static_cast<float>(Padding.Right - Padding.Left) * 0.5f;
    }
    if (Style == Styles::Vertical || Style == Styles::Both) {
        height = Truncate(static_cast<float>(Label->Height()) * _relativeSize.Y) + Padding.Top + Padding.Bottom;
        position.Y = static_cast<float>(Padding.Top - Padding.Bottom) * 0.5f;
    }
    Background->SetDimensions(width, height);
    place->SetLocalPosition(position);
    if (Collider) {
        // An axis that `Style` leaves out passes on the background's present size and position.
        // The collider's depth is kept.
        Collider->Size = {static_cast<float>(width), static_cast<float>(height), Collider->Size.Z};
        Collider->Center = {position.X, position.Y, Collider->Center.Z};
    }
}

DESCRIBE(UIWidgetResize::Offsets)
{
    FIELDS(Left, Right, Top, Bottom);
}

DESCRIBE(UIWidgetResize)
{
    Base<Component>();
    FIELDS(Padding, Style, ResizeNow, Label, Background, Collider);
    Mark(OptionalReferences{{"Label", "Background", "Collider"}});
}
