/*
 * Lays out trees of rectangles in two directions. Measure asks upward from the content how large a
 * rectangle wants to be, and Place or PlaceFreely gives it a size and place, with Resize arranging
 * its children from the top down. The tree's stamp tells whether measurements and arrangements
 * still hold. UpdateNow starts a pass at the top rectangle, and FinishLayout ends it by serving
 * the followers and then raising Resized, through two lists that all trees share.
 */
#include "kits/widgets/RectTransform.h"

#include "kits/widgets/Layout.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/Widget.h"
#include "runtime/Log.h"

#include <algorithm>

namespace Ui {
namespace {

/// Handlers may change the tree, so they wait until it has been laid out.
std::vector<Handle<RectTransform>> resized;
/// Those anchored to something other than their parent, which may move without their own tree changing.
std::vector<Handle<RectTransform>> followers;

bool IsActive(const Transform& transform)
{
    return transform.GetObject()->IsActiveSelf();
}

/// Around the children that lie freely in a rectangle, also those under plain objects.
Vector2 MeasureFreeChildren(const Transform& parent, float availableWidth)
{
    Vector2 size;
    for (const Transform* child : parent.ChildPointers()) {
        if (!IsActive(*child))
            continue;
        // Free children overlap, so the largest counts, not the sum. Anchored ones add nothing, as
        // their edges may depend on the rectangle being measured.
        RectTransform* area = RectTransform::Of(*child->GetObject());
        if (!area)
            size = Vector2::Max(size, MeasureFreeChildren(*child, availableWidth));
        else if (!area->IsAnchored())
            size = Vector2::Max(size, area->Measure(availableWidth));
    }
    return size;
}

} // namespace

Layout* RectTransform::ActiveLayout() const
{
    Layout* layout = GetComponent<Layout>().Get();
    return layout && layout->IsEnabled() ? layout : nullptr;
}

float RectTransform::Limit(int axis, float length) const
{
    // The minimum wins over a smaller maximum: Least 50 and Most 40 give 50.
    return std::max(std::min(length, _rules.Most[axis]), _rules.Least[axis]);
}

Vector2 RectTransform::MeasureContent(float availableWidth)
{
    const float inner = std::max(availableWidth - _rules.Padding.Sum().X, 0.0f);
    Layout* layout = GetComponent<Layout>().Get();
    if (layout && !layout->IsEnabled())
        return _size;
    Vector2 size = layout ? layout->Measure(inner) : MeasureFreeChildren(*GetTransform(), inner);
    if (const Handle<Widget> widget = GetComponent<Widget>())
        size = Vector2::Max(size, widget->NaturalSize(inner));
    size += _rules.Padding.Sum();
    // Rounded up, so that content 40.2 wide gets 41 rather than lose a fraction.
    return {std::ceil(size.X), std::ceil(size.Y)};
}

Vector2 RectTransform::Measure(float availableWidth)
{
    const auto& [width, height] = _rules.Size;
    const bool fixedWidth = width.Of == Length::Kind::Fixed;
    const bool fixedHeight = height.Of == Length::Kind::Fixed;
    if (fixedWidth && fixedHeight)
        return {width.Amount, height.Amount};
    if (fixedHeight && _rules.Aspect == AspectSource::ByHeight)
        return {std::round(height.Amount * _rules.AspectRatio), height.Amount};

    const float available = fixedWidth ? width.Amount : Limit(0, availableWidth);
    // Results hold for one state of the tree. They are kept per available width, as a parent may
    // ask for several in one pass.
    if (_measuredStamp != Owner().TreeStamp())
        _measurements = {};
    if (const auto known = std::ranges::find(_measurements, available, &Measurement::Available);
        known != _measurements.end())
        return known->Size;

    const Vector2 content = MeasureContent(available);
    Vector2 size{fixedWidth ? width.Amount : Limit(0, std::min(content.X, available)),
                 fixedHeight ? height.Amount : Limit(1, content.Y)};
    if (_rules.Aspect == AspectSource::ByWidth)
        size.Y = std::round(size.X / _rules.AspectRatio);
    std::shift_right(_measurements.begin(), _measurements.end(), 1);
    _measurements.front() = {available, size};
    _measuredStamp = Owner().TreeStamp();
    return size;
}

float RectTransform::WidthIn(Vector2 room, bool stretch)
{
    const Length& width = _rules.Size[0];
    if (width.Of == Length::Kind::Fixed)
        return width.Amount;
    // A height that comes from the content would need the width first, so it is excluded; the
    // width of 0 passed here is therefore not read.
    if (_rules.Aspect == AspectSource::ByHeight && std::isfinite(room.Y) && _rules.Size[1].Of != Length::Kind::Content)
        return std::round(HeightIn(room, 0) * _rules.AspectRatio);
    // In unbounded room there is nothing to take a share of, so Share and Fill fall back to the
    // content's width. Half of 301 gives 150, as rounding down keeps shares from outgrowing the
    // room.
    if (std::isfinite(room.X) && (width.Of != Length::Kind::Content || (stretch && _rules.Stretches)))
        return Limit(0, std::floor(room.X * (width.Of == Length::Kind::Share ? width.Amount : 1)));
    return Measure(room.X).X;
}

float RectTransform::HeightIn(Vector2 room, float width)
{
    const Length& height = _rules.Size[1];
    if (_rules.Aspect == AspectSource::ByWidth)
        return std::round(width / _rules.AspectRatio);
    if (height.Of == Length::Kind::Fixed)
        return height.Amount;
    if (std::isfinite(room.Y) && height.Of != Length::Kind::Content)
        return Limit(1, std::floor(room.Y * (height.Of == Length::Kind::Share ? height.Amount : 1)));
    return Limit(1, std::min(Measure(width).Y, room.Y));
}

void RectTransform::Place(const Rect& slot)
{
    Transform& transform = *GetTransform();
    // A grid finds its pivot while it is arranged.
    Resize(slot.Size());
    const Vector2 place = slot.Min() + Vector2::Scale(slot.Size(), _pivot) + _rules.Nudge;
    // An unchanged place is not written again, so a move made by code stays. A new parent, or a
    // time spent placed freely, which empties _placedBy, forces it.
    if (place == _place && _placedBy == transform.ParentPointer() && !_snapsToPlace)
        return;
    _place = place;
    _placedBy = transform.Parent();
    _snapsToPlace = false;
    transform.SetLocalPosition(Vector3::From(place, transform.LocalPosition().Z));
    // Takes over the stamp in case the move changed it, so the children just arranged are not
    // arranged again.
    _arrangedStamp = Owner().TreeStamp();
}

void RectTransform::PlaceFreely(const Rect& outer, const Rect& inner)
{
    // A parent without a size is a mere point, which confines nothing.
    const Vector2 room{inner.Width > 0 ? inner.Width : Unbounded, inner.Height > 0 ? inner.Height : Unbounded};
    std::array<std::optional<float>, 2> nears, fars;
    Vector2 size;
    for (const int axis : {0, 1}) {
        auto& near = nears.at(axis) = AnchoredEdge(axis, outer);
        auto& far = fars.at(axis) = AnchoredEdge(axis + 2, outer);
        if (_rules.Size.at(axis).Of == Length::Kind::Fill && near.has_value() != far.has_value()) {
            near = near.value_or(inner.Min()[axis]);
            far = far.value_or(inner.Max()[axis]);
        }
        // Anchored content may be larger than the parent, so it is measured without bounds.
        const bool overhangs = IsAnchored() && _rules.Size.at(axis).Of == Length::Kind::Content;
        const Vector2 own = overhangs ? Vector2{Unbounded, Unbounded} : room;
        // Width comes first, as HeightIn needs it. Edges that cross give 0.
        size[axis] = near && far ? std::max(std::round(*far - *near), 0.0f)
                     : axis == 0 ? WidthIn(own)
                                 : HeightIn(own, size.X);
        // Held between two edges, it keeps to its largest size in the middle of what lies between them.
        if (near && far && size[axis] > _rules.Most[axis]) {
            *near += std::round((size[axis] - _rules.Most[axis]) / 2);
            // Edges at 0 and 500 with Most 300 move the near one to 100, so it spans 100 to 400.
            size[axis] = _rules.Most[axis];
        }
    }
    // With ratio 2 in a room 100 wide and 80 high, 160 by 80 becomes 100 by 50.
    if (_rules.AspectFitsRoom && _rules.Aspect == AspectSource::ByHeight && std::isfinite(room.X) && size.X > room.X) {
        size.X = std::floor(room.X);
        size.Y = std::round(size.X / _rules.AspectRatio);
    }
    Resize(size);

    const bool centersBox = ActiveLayout() != nullptr;
    Vector2 place;
    for (const int axis : {0, 1}) {
        const float pivot = _pivot[axis] * size[axis];
        const bool spans = centersBox || _rules.Size.at(axis).Of == Length::Kind::Fill;
        // The near edge wins over the far one. A free axis puts the pivot at the center, or the
        // middle of the box if it fills or has an active layout: 100 wide with pivot 0 then starts
        // 50 before the center.
        place[axis] = nears.at(axis) ? *nears.at(axis) + pivot
                      : fars.at(axis)
                          ? *fars.at(axis) - size[axis] + pivot
                          : inner.Center()[axis] + _rules.Nudge[axis] + (spans ? pivot - size[axis] / 2 : 0);
    }

    // Only the change is applied, so a move made by code or a tween stays.
    Transform& transform = *GetTransform();
    Vector3 position = transform.LocalPosition() + Vector3::From(place - _place);
    const bool follows = FollowsTarget();
    for (const int axis : {0, 1}) {
        if ((_snapsToPlace || follows) && (nears.at(axis) || fars.at(axis)))
            position[axis] = place[axis];
    }
    _place = place;
    _placedBy = {};
    _snapsToPlace = false;
    // Steps under about 0.003 units are not written, so rounding does not count as a move.
    if ((position - transform.LocalPosition()).SqrMagnitude() > 1e-5f) {
        transform.SetLocalPosition(position);
        _arrangedStamp = Owner().TreeStamp();
    }
    if (follows && std::ranges::find(followers, Handle(this)) == followers.end())
        followers.emplace_back(this);
}

void RectTransform::Resize(Vector2 size)
{
    if (StoreSize(size) && !Resized.IsEmpty())
        resized.emplace_back(this);
    // StoreSize touches the tree when the size changes, so an equal stamp means that nothing below
    // needs arranging. The stamp is taken again afterwards, since arranging the children may
    // change it.
    if (_arrangedStamp == Owner().TreeStamp())
        return;
    ArrangeChildren();
    _arrangedStamp = Owner().TreeStamp();
}

void RectTransform::ArrangeChildren()
{
    Layout* layout = GetComponent<Layout>().Get();
    if (!layout)
        return ArrangeFreely(*GetTransform(), LocalRect(), _rules.Padding.Inside(LocalRect()));
    if (layout->IsEnabled())
        layout->Arrange(_rules.Padding.Inside(LocalRect()));
    // The layout arranges free children; anchored ones are placed here. With the layout off, free
    // children keep their place and size, and only what lies in them is arranged.
    for (const Transform* child : GetTransform()->ChildPointers()) {
        RectTransform* area = IsActive(*child) ? Of(*child->GetObject()) : nullptr;
        if (area && area->IsAnchored())
            area->PlaceFreely(LocalRect(), _rules.Padding.Inside(LocalRect()));
        else if (area && !layout->IsEnabled())
            area->Resize(area->_size);
    }
}

void RectTransform::ArrangeFreely(const Transform& parent, const Rect& outer, const Rect& inner)
{
    for (const Transform* child : parent.ChildPointers()) {
        if (!IsActive(*child))
            continue;
        if (RectTransform* area = Of(*child->GetObject())) {
            area->PlaceFreely(outer, inner);
        } else if (child->ChildCount() > 0) {
            const Rect centered = Rect::FromMinMax(-outer.Size() / 2, outer.Size() / 2);
            ArrangeFreely(*child, centered, centered);
        }
    }
}

void RectTransform::ArrangeAlone()
{
    const Transform* parent = GetTransform()->ParentPointer();
    const RectTransform* around = parent ? Of(*parent->GetObject()) : nullptr;
    const Rect outer = ParentRect();
    const Rect inner = around ? around->_rules.Padding.Inside(outer) : outer;
    if (!around || !around->GetComponent<Layout>() || IsAnchored())
        return PlaceFreely(outer, inner);
    // Left out of its parent's row or grid, for being inactive.
    Resize(Measure(inner.Width > 0 ? inner.Width : Unbounded));
}

void RectTransform::UpdateNow()
{
    RectTransform* top = this;
    // An inactive object ends the climb but is itself included, so a hidden part is laid out by
    // itself.
    for (const Transform* above = GetTransform().Get(); above; above = above->ParentPointer()) {
        if (RectTransform* area = Of(*above->GetObject()))
            top = area;
        if (!IsActive(*above))
            break;
    }
    if (const Handle<Root> root = top->GetComponent<Root>())
        return root->Update();
    top->ArrangeAlone();
    FinishLayout();
}

void RectTransform::LayOutAsRoot(Vector2 size)
{
    constexpr int MostPasses = 4;
    // Resized handlers may change the tree, so passes repeat until the stamp holds still, at most
    // 4 times. They may also destroy this rectangle, so that is checked before the stamp is read.
    for (int pass = 0; pass < MostPasses && !IsDestroyed(); ++pass) {
        Resize(size);
        FinishLayout();
        if (IsDestroyed() || _arrangedStamp == Owner().TreeStamp())
            break;
    }
}

void RectTransform::FinishLayout()
{
    std::erase_if(followers, [](const Handle<RectTransform>& area) { return !area || !area->FollowsTarget(); });
    // By index, since arranging one may add others to the list.
    for (std::size_t i = 0; i < followers.size(); ++i) {
        if (RectTransform& area = *followers[i]; area.Owner().IsActiveInHierarchy())
            area.ArrangeAlone();
    }
    // Handlers that start another layout fill a new list, and one may have destroyed a later
    // rectangle, hence the check.
    for (const Handle<RectTransform>& area : std::exchange(resized, {})) {
        if (area)
            Boundary("a widget's change of size", [&] { area->NotifyResized(); });
    }
}

} // namespace Ui
