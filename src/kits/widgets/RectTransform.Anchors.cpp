/*
 * Ties the edges of a rectangle to shares of its parent or of another transform, and translates
 * between these anchors and a form of minimum, maximum, position and size. The setters write into
 * _rules, and the layout later asks AnchoredEdge where each edge lies. SetAnchor and ClearAnchor
 * wait for the next layout, while SetAnchors, SetOffsets and AnchorTo with a target go through
 * UpdateAnchors and lay out at once.
 */
#include "kits/widgets/RectTransform.h"

#include "kits/widgets/Root.h"
#include "kits/widgets/drawing/Affine.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr std::array Sides{Side::Left, Side::Bottom, Side::Right, Side::Top};

int AxisOf(Side side)
{
    // Relies on Side counting Left, Bottom, Right, Top from 0, the order of the Anchors array:
    // sides 0 and 2 are horizontal, and a near side plus 2 is its far one.
    return static_cast<int>(side) % 2;
}
bool IsFar(Side side)
{
    return side == Side::Right || side == Side::Top;
}
float EdgeOf(const Rect& rect, Side side)
{
    return (IsFar(side) ? rect.Max() : rect.Min())[AxisOf(side)];
}

/// The target's rectangle, or its origin, in the space of another transform.
Rect RectIn(const Transform* space, const Transform& target)
{
    const RectTransform* area = RectTransform::Of(*target.GetObject());
    const Rect local = area ? area->LocalRect() : Rect{};
    if (space == &target)
        return local;
    const Affine fromWorld = space ? Affine::From(space->LocalToWorld()).Inverse() : Affine{};
    return (fromWorld * Affine::From(target.LocalToWorld()))(local);
}

} // namespace

bool RectTransform::IsAnchored() const
{
    // Floats alone is enough, so a rectangle whose anchors were cleared still stays out of its
    // parent's row or grid.
    return _rules.Floats || (_rules.AnchorsEnabled && std::ranges::any_of(_rules.Anchors, &Anchor::IsSet));
}

bool RectTransform::FollowsTarget() const
{
    return _rules.AnchorsEnabled &&
           std::ranges::any_of(_rules.Anchors, [](const Anchor& anchor) { return !anchor.ToParent && anchor.Target; });
}

std::optional<float> RectTransform::AnchoredEdge(int side, const Rect& outer) const
{
    const Anchor& anchor = _rules.Anchors.at(side);
    if (!_rules.AnchorsEnabled || !anchor.IsSet())
        return std::nullopt;
    const Rect target = anchor.ToParent ? outer : RectIn(GetTransform()->ParentPointer(), *anchor.Target);
    // In the parent's coordinates: a target from -100 to 100 with Relative 0.25 and Absolute 10
    // gives -100 + 50 + 10 = -40.
    return target.Min()[side % 2] + target.Size()[side % 2] * anchor.Relative + anchor.Absolute;
}

Rect RectTransform::ParentRect() const
{
    const Transform* parent = GetTransform()->ParentPointer();
    Vector2 size = Root::ScreenSize();
    // Only a direct parent lends its rectangle as it is. A rectangle further up lends its size,
    // centered on the parent's origin, as in ArrangeFreely; with none, the screen's size counts.
    for (const Transform* above = parent; above; above = above->ParentPointer()) {
        if (const RectTransform* area = Of(*above->GetObject())) {
            if (above == parent)
                return area->LocalRect();
            size = area->Size();
            break;
        }
    }
    return Rect::FromMinMax(-size / 2, size / 2);
}

void RectTransform::SetAnchor(Side side, Anchor anchor)
{
    EditRules().Anchors.at(static_cast<int>(side)) = std::move(anchor);
}

void RectTransform::SetAnchorOffset(Side side, float absolute)
{
    Anchor anchor = GetAnchor(side);
    if (!anchor.IsSet())
        anchor = {.Relative = IsFar(side) ? 1.0f : 0.0f, .ToParent = true};
    anchor.Absolute = absolute;
    SetAnchor(side, anchor);
}

void RectTransform::ClearAnchor(Side side)
{
    if (!GetAnchor(side).IsSet())
        return;
    const int axis = AxisOf(side);
    SetAnchor(side, {});
    _rules.Floats = true;
    _rules.Size.at(axis) = {Length::Kind::Fixed, _size[axis]};
    // PlaceFreely moves a free axis only by the change since _place. The center plus nudge is
    // where it puts a free axis when there is no padding and no layout of its own, so the change
    // is then zero and the rectangle stays put.
    if (!_rules.Anchors.at(axis).IsSet() && !_rules.Anchors.at(axis + 2).IsSet())
        _place[axis] = ParentRect().Center()[axis] + _rules.Nudge[axis];
}

void RectTransform::AnchorTo(const Handle<Transform>& target)
{
    if (!target) {
        for (const Side side : Sides)
            ClearAnchor(side);
        return;
    }
    const Vector2 position = GetTransform()->LocalPosition().XY();
    // Both rectangles are compared in the parent's space, so the offsets keep the edges where they
    // are: an own left edge at 30 and a target's at 10 give 20.
    const Rect own = Rect::FromMinMax(LocalRect().Min() + position, LocalRect().Max() + position);
    const Rect other = RectIn(GetTransform()->ParentPointer(), *target);
    const auto offset = [&](Side side) { return EdgeOf(own, side) - EdgeOf(other, side); };
    AnchorTo(target, offset(Side::Left), offset(Side::Bottom), offset(Side::Right), offset(Side::Top));
}

void RectTransform::AnchorTo(const Handle<Transform>& target, float left, float bottom, float right, float top)
{
    EditRules().Anchors = {Anchor{target, 0, left}, Anchor{target, 0, bottom}, Anchor{target, 1, right},
                           Anchor{target, 1, top}};
    UpdateAnchors();
}

void RectTransform::UpdateAnchors()
{
    // Must precede UpdateNow: it makes PlaceFreely put the anchored axes at their exact place
    // instead of adding a change.
    _snapsToPlace = IsAnchored();
    Owner().Touch();
    UpdateNow();
}

Vector2 RectTransform::AnchorMin() const
{
    Vector2 min;
    for (const int axis : {0, 1}) {
        const Anchor& near = _rules.Anchors.at(axis);
        const Anchor& far = _rules.Anchors.at(axis + 2);
        // With one side set, both shares meet there, unless the axis fills: Right alone at 1 gives
        // 1 and 1, or 0 and 1 for Fill.
        min[axis] = near.IsSet()                                    ? near.Relative
                    : _rules.Size.at(axis).Of == Length::Kind::Fill ? 0
                    : far.IsSet()                                   ? far.Relative
                                                                    : 0.5f;
    }
    return min;
}

Vector2 RectTransform::AnchorMax() const
{
    Vector2 max = AnchorMin();
    for (const int axis : {0, 1}) {
        const Anchor& far = _rules.Anchors.at(axis + 2);
        max[axis] = far.IsSet() ? far.Relative : _rules.Size.at(axis).Of == Length::Kind::Fill ? 1 : max[axis];
    }
    return max;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    const Vector2 offsetMin = OffsetMin();
    const Vector2 offsetMax = OffsetMax();
    EditRules().Anchors = {Anchor{{}, min.X, offsetMin.X, true}, Anchor{{}, min.Y, offsetMin.Y, true},
                           Anchor{{}, max.X, offsetMax.X, true}, Anchor{{}, max.Y, offsetMax.Y, true}};
    UpdateAnchors();
}

Vector2 RectTransform::AnchoredPosition() const
{
    const Rect parent = ParentRect();
    const Vector2 share = AnchorMin() + Vector2::Scale(AnchorMax() - AnchorMin(), _pivot);
    return GetTransform()->LocalPosition().XY() - parent.Min() - Vector2::Scale(parent.Size(), share);
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    Transform& transform = *GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + Vector3::From(position - AnchoredPosition()));
}

Vector2 RectTransform::SizeDelta() const
{
    return _size - Vector2::Scale(ParentRect().Size(), AnchorMax() - AnchorMin());
}

void RectTransform::SetSizeDelta(Vector2 delta)
{
    if (!IsAnchored())
        return SetSize(_size + delta - SizeDelta());
    // The offsets lie around the anchored position by the pivot, so that position stays: 30 with a
    // delta of 20 and pivot 0.5 gives 20 and 40.
    const Vector2 min = AnchoredPosition() - Vector2::Scale(delta, _pivot);
    SetOffsets(min, min + delta);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max)
{
    const Vector2 near = AnchorMin();
    const Vector2 far = AnchorMax();
    EditRules().Anchors = {Anchor{{}, near.X, min.X, true}, Anchor{{}, near.Y, min.Y, true},
                           Anchor{{}, far.X, max.X, true}, Anchor{{}, far.Y, max.Y, true}};
    UpdateAnchors();
}

} // namespace Ui
