/*
 * Recenter picks the active child that best fits where a flick was heading, and CenterOn springs
 * the view to it. The end of a drag or of a wheel movement triggers Recenter through subscriptions
 * held while enabled. Both methods update the layout first, because they measure positions.
 */
#include "kits/widgets/CenterOnChild.h"

#include "kits/widgets/ScrollView.h"
#include "kits/widgets/SpringPanel.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

/// A flick counts as if it had gone on for this long.
constexpr float FlickSeconds = 0.15f;

/// The move of the scroll view that centres the child.
Vector2 MoveToCenter(const ScrollView& view, const Transform& child)
{
    // Both points are in the view's local space. With the clip centre at 0 and the child at 120,
    // the move is -120. An axis that cannot scroll gives 0, so it does not count towards the
    // distance.
    const Vector2 move =
        view.GetPanel()->ClipRect().Center() - view.GetTransform()->InverseTransformPoint(child.Position()).XY();
    return {view.CanMoveHorizontally() ? move.X : 0, view.CanMoveVertically() ? move.Y : 0};
}

} // namespace

void CenterOnChild::OnEnable()
{
    if (const Handle<ScrollView> view = GetComponentInParent<ScrollView>()) {
        // The first and the last child can reach the middle only beyond the ends.
        view->RestrictWithinPanel = false;
        _dragFinished = view->DragFinished.Subscribe(this, &CenterOnChild::Recenter);
        _wheelStopped = view->StoppedMoving.Subscribe(this, &CenterOnChild::Recenter);
    }
}

void CenterOnChild::OnDisable()
{
    if (const Handle<ScrollView> view = GetComponentInParent<ScrollView>())
        view->RestrictWithinPanel = true;
    // Without these resets a disabled component would still recentre after a drag.
    _dragFinished.Reset();
    _wheelStopped.Reset();
}

void CenterOnChild::Recenter()
{
    const Handle<ScrollView> view = GetComponentInParent<ScrollView>();
    if (!view)
        return;
    view->Area().UpdateNow();
    // The factor is 1000 * 0.15 = 150, so a momentum of 2 looks 300 units ahead.
    const Vector2 flick = view->Momentum() * (1000 * FlickSeconds);
    const auto distance = [&](const Transform& child) { return (MoveToCenter(*view, child) - flick).Magnitude(); };
    Handle<Transform> nearest;
    for (const Handle<Transform>& child : GetTransform()->Children()) {
        if (child->GetObject()->IsActiveSelf() && (!nearest || distance(*child) < distance(*nearest)))
            nearest = child;
    }
    // A child already centred to within half a unit starts no new spring and raises no second
    // Centering.
    if (nearest && (nearest->GetObject() != _centered || MoveToCenter(*view, *nearest).Magnitude() > 0.5f))
        CenterOn(nearest);
}

void CenterOnChild::CenterOn(const Handle<Transform>& child)
{
    const Handle<ScrollView> view = GetComponentInParent<ScrollView>();
    if (!view)
        return;
    view->Area().UpdateNow();
    // Set before Centering is raised, so that its handlers already find the new child in
    // CenteredObject.
    _centered = child->GetObject();
    const Vector3 target = view->GetTransform()->LocalPosition() + Vector3::From(MoveToCenter(*view, *child));
    SpringPanel::Begin(view->GetObject(), target, SpringStrength)->Finished.Add(this, [this] { Finished.Raise(); });
    Centering.Raise(_centered);
}

} // namespace Ui

DESCRIBE(Ui::CenterOnChild)
{
    Base<Component>();
    FIELDS(SpringStrength);
}
