#include "world/shop/WallVisibilityController.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"
#include "world/furniture/FurnitureView.h"

void WallVisibilityController::SetVisible(bool visible)
{
    _visible = visible;
    for (const auto& target : Targets)
        if (target)
            target->SetVisible(visible);
    if (TargetView)
        TargetView->SetHiddenFromCamera(!visible);
}

bool WallVisibilityController::IsFacing(const Transform& reference, const Transform& camera)
{
    return Vector3::Dot(reference.Forward(), camera.Position() - reference.Position()) > 0;
}

void WallVisibilityController::OnFrame()
{
    const auto camera = Camera::Main();
    if (!camera)
        return;
    // A piece hangs with its back to the wall, so its own front is the wall's.
    if (const bool facing = IsFacing(*GetTransform(), *camera->GetTransform()); facing != _visible)
        SetVisible(facing);
}

DESCRIBE(WallVisibilityController)
{
    Base<Component>();
    FIELDS(Targets, TargetView);
}
