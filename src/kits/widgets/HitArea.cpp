/*
 * Fits box colliders to the rectangles of UI objects. AddTo and Fit share FitCollider, which
 * leaves a collider as it is when its object has no RectTransform.
 */
#include "kits/widgets/HitArea.h"

#include "kits/widgets/Panel.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

void FitCollider(BoxCollider& collider, Vector2 least)
{
    if (const RectTransform* area = RectTransform::Of(*collider.GetObject())) {
        const Handle<Panel> panel = collider.GetComponent<Panel>();
        collider.Center = Vector3::From((panel ? panel->ClipRect() : area->LocalRect()).Center());
        collider.Size = Vector3::From(Vector2::Max(area->Size(), least));
    }
}

} // namespace

Handle<BoxCollider> HitArea::AddTo(const Handle<SceneObject>& object)
{
    Handle<BoxCollider> collider = object->GetComponent<BoxCollider>();
    if (!collider)
        collider = object->AddComponent<HitArea>();
    // A box collider that was there before is kept and may be no HitArea. It then has no
    // LeastSize, and zero leaves the rectangle's own size.
    const Handle<HitArea> own = collider.As<HitArea>();
    FitCollider(*collider, own ? own->LeastSize : Vector2::Zero);
    return collider;
}

void HitArea::Fit()
{
    FitCollider(*this, LeastSize);
}

} // namespace Ui

DESCRIBE(Ui::HitArea)
{
    Base<BoxCollider>();
    FIELDS(FollowsRectangle, LeastSize);
}
