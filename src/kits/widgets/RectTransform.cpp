/*
 * Keeps the size, pivot and rules of a rectangle and converts between its coordinates and the
 * screen's. A size set by code goes into the rules, so that the next layout keeps it, and into
 * _size, so that it counts at once. StoreSize is shared with the layout and reports a change; the
 * size setters here then raise Resized directly, while the layout puts it off.
 */
#include "kits/widgets/RectTransform.h"

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/CopyMap.h"
#include "kits/widgets/HitArea.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

Affine LocalToScreen(const SceneObject& object)
{
    const Affine toWorld = Affine::From(object.TransformReference().LocalToWorld());
    if (const Handle<InputCamera> camera = InputCamera::Of(object))
        return Stage::WorldToScreen(*camera->GetCamera()) * toWorld;
    // A root makes the window two units high.
    const float half = Screen::Size().Y / 2;
    // On a 1920 by 1080 screen, the world's (0, 1) becomes (960, 540 + 540), the middle of the top
    // edge.
    return Affine{{half, 0}, {0, half}, Screen::Size() / 2} * toWorld;
}

} // namespace

Rect Insets::Inside(const Rect& outer) const
{
    // Padding larger than the rectangle leaves size 0, not a negative one.
    const Vector2 size = Vector2::Max(outer.Size() - Sum(), Vector2::Zero);
    return {outer.X + Left, outer.Y + Bottom, size.X, size.Y};
}

RectTransform* RectTransform::Of(const SceneObject& object)
{
    for (Component* component : object.ComponentPointers()) {
        // Matches the exact type only, so the static_cast holds; a derived class would not be
        // found.
        if (typeid(*component) == typeid(RectTransform))
            return static_cast<RectTransform*>(component);
    }
    return nullptr;
}

LayoutRules& RectTransform::EditRules()
{
    // Write through the result at once; a later write would change the rules without marking the
    // tree.
    Owner().Touch();
    return _rules;
}

void RectTransform::SetSize(Vector2 size)
{
    size = Vector2::Max(size, Vector2::Zero);
    if (_rules.Aspect == AspectSource::ByWidth)
        size.Y = std::round(size.X / _rules.AspectRatio);
    else if (_rules.Aspect == AspectSource::ByHeight)
        size.X = std::round(size.Y * _rules.AspectRatio);
    EditRules().Size = {Length{Length::Kind::Fixed, size.X}, Length{Length::Kind::Fixed, size.Y}};
    if (StoreSize(size))
        NotifyResized();
}

void RectTransform::SetLength(int axis, float length)
{
    Vector2 size = _size;
    size[axis] = std::max(length, 0.0f);
    if (_rules.Aspect != AspectSource::Free) {
        // Either side may be set; the other follows.
        const Vector2 shape{_rules.AspectRatio, 1};
        // With ratio 2, a height of 50 and a width of 100 both give 100 by 50.
        return SetSize(shape * (size[axis] / shape[axis]));
    }
    EditRules().Size.at(axis) = {Length::Kind::Fixed, size[axis]};
    if (StoreSize(size))
        NotifyResized();
}

void RectTransform::SetAspect(AspectSource source, float ratio)
{
    EditRules().Aspect = source;
    // A ratio that is 0, negative, infinite or NaN leaves the old one, as sizes are divided by it.
    if (ratio > 0 && std::isfinite(ratio))
        _rules.AspectRatio = ratio;
}

bool RectTransform::StoreSize(Vector2 size)
{
    if (size == _size)
        return false;
    _size = size;
    Owner().Touch();
    if (const Handle<HitArea> area = GetComponent<HitArea>(); area && area->FollowsRectangle)
        area->Fit();
    return true;
}

void RectTransform::NotifyResized()
{
    // A handler that sets the size does not raise Resized again inside itself.
    if (_notifying)
        return;
    _notifying = true;
    const ScopeExit done([this] { _notifying = false; });
    Resized.Raise();
}

void RectTransform::SetPivot(Vector2 pivot)
{
    if (pivot == _pivot)
        return;
    _pivot = pivot;
    Owner().Touch();
    if (const Handle<HitArea> area = GetComponent<HitArea>(); area && area->FollowsRectangle)
        area->Fit();
}

std::array<Vector3, 4> RectTransform::WorldCornersOf(const Rect& local) const
{
    const Transform& transform = *GetTransform();
    // Bottom left, top left, top right, bottom right.
    return {transform.TransformPoint({local.X, local.Y, 0}), transform.TransformPoint({local.X, local.YMax(), 0}),
            transform.TransformPoint({local.XMax(), local.YMax(), 0}),
            transform.TransformPoint({local.XMax(), local.Y, 0})};
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const
{
    return LocalToScreen(Owner()).Inverse()(screenPoint);
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 localPoint) const
{
    return LocalToScreen(Owner())(localPoint);
}

void RectTransform::OnCopied(const Component& source, const CopyMap& map)
{
    const auto& original = static_cast<const RectTransform&>(source);
    _rules = original._rules;
    for (Anchor& anchor : _rules.Anchors)
        anchor.Target = map(anchor.Target);
    _size = original._size;
    _pivot = original._pivot;
    _place = original._place;
    // Stays empty unless the parent was copied too, so Place puts the copy into its slot anew.
    if (const Handle<Transform> placer = map(original._placedBy); placer != original._placedBy)
        _placedBy = placer;
}

void RectTransform::OnLoaded()
{
    // Copies then have their sizes and places from their creation step on.
    const Handle<Transform> parent = GetTransform()->Parent();
    // The topmost rectangle's update reaches those below, so they need none.
    if (!parent || !parent->GetComponentInParent<RectTransform>())
        UpdateNow();
}

} // namespace Ui

DESCRIBE(Ui::RectTransform)
{
    Base<Component>();
}
