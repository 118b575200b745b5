#include "kits/gestures/ScreenRaycaster.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/script/ScriptTargets.h"
#include "kits/gestures/GestureSystem.h"
#include "runtime/reflection/Describe.h"

namespace {

std::optional<Rect> AreaOnScreen(const Bounds& box, const Camera& camera)
{
    std::optional<Rect> area;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 side{float(corner & 1), float(corner >> 1 & 1), float(corner >> 2)};
        const Vector3 point = camera.WorldToScreenPoint(box.Min() + Vector3::Scale(box.Size(), side));
        if (point.Z <= 0)
            return std::nullopt;
        const Rect dot{point.X, point.Y, 0, 0};
        area = area.value_or(dot).Union(dot);
    }
    return area;
}

/// Shows scripts what gestures can reach, so that they can tap things in the world by name.
class WorldTargets : public ScriptTargetSource {
    void Collect(std::vector<ScriptTarget>& targets) override
    {
        const auto raycaster = Scene::FindFirst<ScreenRaycaster>();
        const Handle<Camera> camera =
            raycaster && !raycaster->Cameras.empty() ? raycaster->Cameras.front() : Camera::Main();
        if (!raycaster || !camera)
            return;
        for (const Collider* collider : Collider::AllActive())
            if (LayerMask(raycaster->Mask() & camera->CullingMask).Contains(collider->GetObject()->Layer()))
                if (const auto area = AreaOnScreen(collider->WorldBounds(), *camera))
                    targets.push_back({collider->GetObject(), *area});
    }

    Handle<SceneObject> HitTest(Vector2 screenPoint) override
    {
        const auto raycaster = Scene::FindFirst<ScreenRaycaster>();
        const Handle<GestureSystem> gestures = GestureSystem::Instance();
        if (!raycaster || !gestures || !gestures->IsActiveAndEnabled() || !GestureSystem::Accepts(0, screenPoint))
            return {};
        return raycaster->Raycast(screenPoint).value_or(RaycastHit()).GetObject();
    }

    int Depth() const override { return -1; }
} worldTargets;

}

std::optional<RaycastHit> ScreenRaycaster::Raycast(Vector2 screenPoint) const
{
    for (const Handle<Camera>& camera : Cameras.empty() ? std::vector{Camera::Main()} : Cameras)
        if (camera)
            if (auto hit = Physics::Raycast(camera->ScreenPointToRay(screenPoint), Physics::Unlimited, Mask()))
                return hit;
    return std::nullopt;
}

DESCRIBE(ScreenRaycaster)
{
    Base<Component>();
    FIELDS(Cameras, IgnoreLayerMask);
}
