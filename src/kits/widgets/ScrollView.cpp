/*
 * Moves a panel's content by shifting the object and its clip offset in opposite directions, so
 * the window stays put while the content passes behind it. Drags move the content directly and
 * build up a velocity; the wheel stores a distance, and the late frame step spends both until they
 * run out. Range finds the two end positions from the content's bounds, and Correction, which the
 * limits, springs and edge resistance build on, measures how far a position lies outside them.
 * Movement by code or by a SpringPanel goes through MoveRelative as well, so the late frame
 * reports it to the indicator and to ValueChanged.
 */
#include "kits/widgets/ScrollView.h"

#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/templates/TemplateEvents.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/ScrollIndicator.h"
#include "kits/widgets/SpringPanel.h"
#include "kits/widgets/drawing/Affine.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

// Rates are per second.
constexpr float Friction = 4;
constexpr float EdgeFriction = 30;
constexpr float EdgeSpring = 13;
constexpr float WheelRate = 18;
constexpr float WheelStep = 110;
constexpr float RestingSpeed = 8;
/// The share of a drag beyond the end that moves the content.
constexpr float EdgeGive = 0.4f;

// The part of a quantity left after this time. Decay is exponential, so two short frames leave as
// much as one long frame of the same total.
float Faded(float rate, float seconds)
{
    return std::exp(-rate * seconds);
}

Affine LocalPose(const Transform& transform)
{
    return Affine::From(Matrix4::TRS(transform.LocalPosition(), Quaternion::Identity, transform.LocalScale()));
}

/// A grid counts by its cells, which may have been moved; so does an object without a size.
void AddChildren(const Transform& parent, const Affine& toView, std::optional<Rect>& bounds)
{
    for (const Transform* child : parent.ChildPointers()) {
        const SceneObject& object = *child->GetObject();
        if (!object.IsActiveSelf())
            continue;
        const Affine pose = toView * LocalPose(*child);
        const RectTransform* area = RectTransform::Of(object);
        // What has a height counts with its own rectangle and its children are not looked at;
        // otherwise the search goes on below it.
        if (area && area->Height() > 0 && !object.GetComponent<Grid>()) {
            const Rect rect = pose(area->LocalRect());
            bounds = bounds ? bounds->Union(rect) : rect;
        } else {
            AddChildren(*child, pose, bounds);
        }
    }
}

} // namespace

Handle<Panel> ScrollView::GetPanel() const
{
    return Owner().GetOrAddComponent<Panel>();
}

Vector2 ScrollView::Movable(Vector2 offset) const
{
    return {CanMoveHorizontally() ? offset.X : 0, CanMoveVertically() ? offset.Y : 0};
}

void ScrollView::ClearMomentum()
{
    _velocity = _wheelDistance = {};
}

void ScrollView::StopMovement()
{
    ClearMomentum();
    if (const Handle<SpringPanel> spring = GetComponent<SpringPanel>())
        spring->SetEnabled(false);
}

void ScrollView::MoveRelative(Vector2 offset)
{
    if (offset == Vector2::Zero)
        return;
    _moved = true;
    GetTransform()->SetLocalPosition(GetTransform()->LocalPosition() + Vector3::From(offset));
    const Handle<Panel> panel = GetPanel();
    // The sum of local position and clip offset stays the same through every move here, which
    // Range relies on.
    panel->SetClipOffset(panel->ClipOffset() - offset);
}

Rect ScrollView::ContentBounds() const
{
    const Handle<Layout> layout = GetComponent<Layout>();
    std::optional<Rect> bounds = layout ? layout->ScrollBounds() : std::nullopt;
    if (!bounds)
        AddChildren(*GetTransform(), {}, bounds);
    const Insets& padding = Area().Rules().Padding;
    return bounds ? Insets{-padding.Left, -padding.Bottom, -padding.Right, -padding.Top}.Inside(*bounds)
                  : Area().LocalRect();
}

// The end lies at a lower x and a higher y than the start. Content 500 high in a view of 200
// overflows by 300, so its y runs from the start to 300 above it. Content that fits has both ends
// in one place.
std::pair<Vector2, Vector2> ScrollView::Range() const
{
    const Rect content = ContentBounds();
    const Rect view = GetPanel()->ClipRect();
    const Vector2 overflow = Vector2::Max(content.Size() - view.Size(), Vector2::Zero);
    Vector2 start = ContentPosition() + Vector2{view.X - content.X, view.YMax() - content.YMax()};
    // Content that fits where the layout put it, in the middle perhaps, stays there.
    const Rect home = Area().LocalRect();
    for (const int axis : {0, 1}) {
        // Position plus clip offset is where the object stands with no scrolling, so that becomes
        // the start on this axis.
        if (content.Min()[axis] >= home.Min()[axis] && content.Max()[axis] <= home.Max()[axis])
            start[axis] = ContentPosition()[axis] + GetPanel()->ClipOffset()[axis];
    }
    start = ContentPosition() + Movable(start - ContentPosition());
    return {start, start + Movable({-overflow.X, overflow.Y})};
}

Vector2 ScrollView::Correction(Vector2 position) const
{
    const auto [start, end] = Range();
    // The bounds are swapped for x because the end is the lower value there.
    return Movable(Vector2{Math::Clamp(position.X, end.X, start.X), Math::Clamp(position.Y, start.Y, end.Y)} -
                   position);
}

void ScrollView::SetDragAmount(float x, float y)
{
    StopMovement();
    Area().UpdateNow();
    const auto [start, end] = Range();
    SetContentPosition({Math::Lerp(start.X, end.X, x), Math::Lerp(start.Y, end.Y, y)});
}

Vector2 ScrollView::NormalizedPosition() const
{
    const auto [start, end] = Range();
    return {Math::InverseLerp(start.X, end.X, ContentPosition().X),
            1 - Math::InverseLerp(start.Y, end.Y, ContentPosition().Y)};
}

void ScrollView::SetNormalizedPosition(Vector2 position)
{
    // Compared before the move, and noted even if the content cannot move, so that ValueChanged
    // still tells listeners the position that really resulted.
    _moved = _moved || position != NormalizedPosition();
    SetDragAmount(position.X, 1 - position.Y);
}

bool ScrollView::RestrictWithinBounds(bool instant)
{
    Area().UpdateNow();
    const Vector2 correction = Correction(ContentPosition());
    // Smaller errors count as lying within the bounds and leave any movement running.
    if (correction.Magnitude() < 0.1f)
        return false;
    StopMovement();
    if (instant)
        MoveRelative(correction);
    else
        SpringPanel::Begin(GetObject(), GetTransform()->LocalPosition() + Vector3::From(correction), EdgeSpring);
    return true;
}

Rect ScrollView::RectOf(const Handle<Transform>& item) const
{
    const RectTransform* area = RectTransform::Of(*item->GetObject());
    // Goes from the item's space through the world into this object's, so the result can be
    // compared with the clip rectangle.
    return (Affine::From(GetTransform()->LocalToWorld()).Inverse() *
            Affine::From(item->LocalToWorld()))(area ? area->LocalRect() : Rect{});
}

Handle<SpringPanel> ScrollView::SpringToCentre(const Handle<Transform>& item, float strength, bool within)
{
    StopMovement();
    Area().UpdateNow();
    Vector2 target = ContentPosition() + Movable(GetPanel()->ClipRect().Center() - RectOf(item).Center());
    if (within)
        target += Correction(target);
    return SpringPanel::Begin(GetObject(), Vector3::From(target, GetTransform()->LocalPosition().Z), strength);
}

void ScrollView::Reveal(const Handle<Transform>& item, bool instant)
{
    StopMovement();
    Area().UpdateNow();
    const Rect rect = RectOf(item);
    const Rect view = Area().Rules().Padding.Inside(GetPanel()->ClipRect());
    // With a view from 0 to 200, an item from 250 to 290 gives -90, one from -30 to 10 gives 30,
    // and one already inside gives 0. For an item larger than the view the outer Max decides, so
    // its left or bottom edge is the one lined up.
    const Vector2 target =
        ContentPosition() +
        Movable(Vector2::Max(view.Min() - rect.Min(), Vector2::Min(view.Max() - rect.Max(), Vector2::Zero)));
    if (instant)
        SetContentPosition(target);
    else
        SpringPanel::Begin(GetObject(), Vector3::From(target, GetTransform()->LocalPosition().Z), EdgeSpring);
}

void ScrollView::BeginDrag()
{
    StopMovement();
    _dragging = _moving = true;
    _draggedThisFrame = {};
    DragStarted.Raise();
}

void ScrollView::Drag(Vector2 delta)
{
    if (!_dragging)
        return;
    // The difference of two converted points leaves only the delta, without the object's own
    // position.
    Vector2 offset = Movable(Area().ScreenToLocalPoint(delta) - Area().ScreenToLocalPoint({}));
    const Vector2 beyond = RestrictWithinPanel ? -Correction(ContentPosition() + offset) : Vector2::Zero;
    for (const int axis : {0, 1}) {
        // Only movement further outwards is damped, and only the part beyond the end. Of a drag by
        // 10 that ends 4 outside, 4 * 0.6 is taken off and 7.6 remains; if the content was outside
        // already, 4 of the 10 remain. Dragging back has the opposite sign and keeps its full
        // length.
        if (beyond[axis] * offset[axis] > 0)
            offset[axis] -=
                std::copysign(std::min(std::abs(beyond[axis]), std::abs(offset[axis])), offset[axis]) * (1 - EdgeGive);
    }
    _draggedThisFrame += offset;
    MoveRelative(offset);
}

void ScrollView::EndDrag()
{
    if (std::exchange(_dragging, false))
        DragFinished.Raise();
}

void ScrollView::Scroll(float notches)
{
    if (_dragging)
        return;
    // StopMovement clears the wheel distance, so it is saved first and quick notches add up.
    const Vector2 pending = _wheelDistance;
    StopMovement();
    _wheelDistance = pending + (CanMoveVertically() ? Vector2::Down : Vector2::Right) * (notches * WheelStep);
    _moving = true;
}

void ScrollView::OnLateFrame()
{
    const float seconds = Time::UnscaledDelta();
    if (_dragging && seconds > 0) {
        // Blends this frame's speed into the last, which evens out jitter. Holding the pointer
        // still leaves 0.4 of the velocity each frame, so a drag that pauses before release hardly
        // glides.
        _velocity = Vector2::Lerp(_velocity, std::exchange(_draggedThisFrame, {}) / seconds, 0.6f);
    } else if (_moving || _restingStamp != Owner().TreeStamp()) {
        // Changed content may have left the view, or be of another length.
        Area().UpdateNow();
        Glide(seconds);
    } else if (!_moved) {
        return;
    }
    // Handlers of StoppedMoving run inside Glide and may have destroyed this view.
    if (!IsDestroyed())
        ReportMove();
}

void ScrollView::Glide(float seconds)
{
    // An enabled spring moves the content itself, and gliding would work against it.
    const Handle<SpringPanel> spring = GetComponent<SpringPanel>();
    if (spring && spring->IsEnabled())
        return;

    // The last unit is taken whole, as a decaying step alone would never use it up.
    Vector2 step = _wheelDistance.Magnitude() < 1 ? _wheelDistance : _wheelDistance * (1 - Faded(WheelRate, seconds));
    _wheelDistance -= step;
    // The correction already due before the step is subtracted, so only what the wheel itself adds
    // beyond an end is undone; the way back is left to the spring below.
    if (RestrictWithinPanel && step != Vector2::Zero) {
        // The wheel stops dead at the ends.
        const Vector2 correction = Correction(ContentPosition() + step) - Correction(ContentPosition());
        step += correction;
        if (correction.Magnitude() > 0.01f)
            _wheelDistance = {};
    }
    // The exact distance covered while the velocity fades over this time, so the glide's length
    // hardly depends on the frame rate.
    step += _velocity * ((1 - Faded(Friction, seconds)) / Friction);

    const Vector2 correction = RestrictWithinPanel ? Correction(ContentPosition() + step) : Vector2::Zero;
    const float outside = correction.Magnitude();
    _velocity *= Faded(outside > 0.01f ? EdgeFriction : Friction, seconds);
    if (_velocity.Magnitude() < RestingSpeed)
        _velocity = {};
    // Less than half a unit outside is closed at once, which lets the movement come to rest.
    if (outside > 0.01f)
        step += outside < 0.5f ? correction : correction * (1 - Faded(EdgeSpring, seconds));

    const bool wasMoving =
        std::exchange(_moving, _velocity != Vector2::Zero || _wheelDistance != Vector2::Zero || outside >= 0.5f);
    // The last step is applied before StoppedMoving is raised, so handlers find the content in its
    // final place.
    MoveRelative(step);
    if (wasMoving && !_moving)
        StoppedMoving.Raise();
}

void ScrollView::ReportMove()
{
    if (Indicator) {
        // Cells that are recycled by moving them tell nothing of the list's length.
        const Handle<Grid> grid =
            GetTransform()->ChildCount() > 0 ? GetTransform()->Child(0)->GetComponent<Grid>() : Handle<Grid>();
        const int axis = CanMoveVertically() ? 1 : 0;
        // A share of 1 hides the indicator. Elsewhere the divisor is at least 1, so empty content
        // does not divide by zero.
        const float share =
            grid && !grid->AutoReposition ? 1 : ViewportSize()[axis] / std::max(ContentBounds().Size()[axis], 1.0f);
        Indicator->Show(NormalizedPosition()[axis], std::min(share, 1.0f));
    }
    // Taken after this frame's moves, so that they do not count as changed content in the next
    // frame.
    _restingStamp = Owner().TreeStamp();
    if (std::exchange(_moved, false) && !ValueChanged.IsEmpty())
        ValueChanged.Raise(NormalizedPosition());
}

void ScrollView::OnDisable()
{
    ClearMomentum();
    _dragging = false;
    _restingStamp = 0;
    if (Indicator)
        Indicator->Show(0, 1);
}

} // namespace Ui

DESCRIBE(Ui::ScrollView)
{
    Base<Ui::Element>();
    FIELDS(Direction, RestrictWithinPanel, Indicator);
    METHODS(ResetPosition);
    Mark(TemplateEvents()
             .Add("ValueChanged", &Type::ValueChanged)
             .Add("DragStarted", &Type::DragStarted)
             .Add("DragFinished", &Type::DragFinished));
    Mark(OptionalReferences{{"Indicator"}});
}
