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

void WallVisibilityController::OnCreate()
{
    if (!Camera)
        Camera = ::Camera::Main();
    if (!CameraTransform && Camera)
        CameraTransform = Camera->GetTransform();
    if (!Reference)
        Reference = GetTransform();
}

void WallVisibilityController::OnEnable()
{
    // Switched on again, as when a piece is hung on a wall, it shows or hides at once by where the camera stands; and
    // again on the next frame, since at its creation what it shows and hides may not have gathered its parts yet.
    if (CameraTransform && Reference)
        SetVisible(IsFacing(*Reference, *CameraTransform));
    _visible.reset();
}

void WallVisibilityController::OnFrame()
{
    // The camera may come after the wall; a piece hangs with its back to the wall, so its own front is the wall's.
    if (!CameraTransform)
        if (const auto main = ::Camera::Main())
            CameraTransform = main->GetTransform();
    if (!CameraTransform || !Reference)
        return;
    if (const bool facing = IsFacing(*Reference, *CameraTransform); facing != _visible)
        SetVisible(facing);
}

DESCRIBE(WallVisibilityController)
{
    Base<Component>();
    FIELDS(Camera, CameraTransform, Reference, Targets, TargetView);
}
