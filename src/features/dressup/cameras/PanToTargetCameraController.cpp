/*
 * Moves the boutique camera to the closest of several pieces of furniture and lets go once it has
 * arrived. PanToNearestFurniture hands the piece's transform to CameraController as its target,
 * and OnLateFrame then watches the camera until it stands still. The target is kept in
 * CameraController alone, so one set through SetTarget is released by the same watch. OnCreate and
 * OnDestroy look after the single instance that Instance returns.
 */
#include "features/dressup/cameras/PanToTargetCameraController.h"

#include "assets/vorn/VornRootComponent.h"
#include "controller/GameController.h"
#include "data/user/UserFurniture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "runtime/reflection/Describe.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/camera/CameraController.h"
#include "world/furniture/FurnitureView.h"

#include <limits>

using Vessa::Simulation::CameraController;

namespace {

Handle<PanToTargetCameraController>& Current()
{
    static Handle<PanToTargetCameraController> current;
    return current;
}

}

Handle<PanToTargetCameraController> PanToTargetCameraController::Instance()
{
    return Current();
}

void PanToTargetCameraController::OnCreate()
{
    if (Current() && Current() != Handle<PanToTargetCameraController>(this)) {
        Destroy(Handle<PanToTargetCameraController>(this));
        return;
    }
    Current() = Handle<PanToTargetCameraController>(this);
    GetObject()->SurvivesSceneLoad = true;
}

void PanToTargetCameraController::OnDestroy()
{
    // A duplicate that OnCreate turned away comes through here too, and must not clear the handle
    // of the instance that stays.
    if (Current() == Handle<PanToTargetCameraController>(this))
        Current() = {};
}

Handle<Transform> PanToTargetCameraController::Target() const
{
    const auto camera = CameraController::Instance();
    return camera ? camera->Target : Handle<Transform>{};
}

void PanToTargetCameraController::SetTarget(const Handle<Transform>& target)
{
    if (const auto camera = CameraController::Instance())
        camera->Target = target;
}

void PanToTargetCameraController::PanToNearestFurniture(
    const std::vector<Ptr<Korrin::Services::QoxaFurniture>>& emptyFurnitures)
{
    const auto camera = CameraController::Instance();
    const auto game = GameController::Instance();
    const auto service = game ? game->FurnitureService : nullptr;
    if (emptyFurnitures.empty() || !camera || !service)
        return;
    const Vector3 reference = camera->IdealPosition();
    Handle<FurnitureView> nearest;
    float best = std::numeric_limits<float>::max();
    for (const auto& furniture : emptyFurnitures) {
        if (!furniture || !furniture->UserFurniture)
            continue;
        const auto view = service->GetFurnitureView(furniture->UserFurniture->UserFurnitureId);
        if (!view || !view->ContentView)
            continue;
        // Only a strictly nearer one replaces the one met first.
        const float distance = (view->ContentView->Position() - reference).SqrMagnitude();
        // Squared lengths sort as the lengths do: 3 and 4 compare as 9 and 16, so no root is
        // taken.
        if (distance < best) {
            best = distance;
            nearest = view;
        }
    }
    if (!nearest || !nearest->FurnitureController || !nearest->ArtRoot())
        return;
    const auto root = nearest->ArtRoot()->GetComponent<VornRootComponent>();
    if (!root)
        return;
    // One visible renderer is enough to call the pan off; a root without renderers counts as off
    // screen.
    for (const auto& renderer : root->GetComponentsInChildren<MeshRenderer>())
        if (renderer->IsVisible())
            return;
    SetTarget(nearest->ContentView);
    // The camera is still at rest when the target is set, and without this wait that rest could
    // pass for arrival.
    _stopTime = Time::SinceStart() + SettleDelay;
}

void PanToTargetCameraController::OnLateFrame()
{
    const auto camera = CameraController::Instance();
    const auto target = Target();
    // Positions are recorded only past this check, so the first comparison after a wait is with
    // the last position noted before it.
    if (!camera || !target || Time::SinceStart() < _stopTime)
        return;
    const Vector3 position = camera->GetTransform()->LocalPosition();
    // The camera has come to rest on the target: it stays there once the target is let go.
    if (_lastCameraPosition == position) {
        camera->SetIdealPosition(target->Position());
        SetTarget({});
    }
    _lastCameraPosition = position;
}

DESCRIBE(PanToTargetCameraController)
{
    Base<Component>();
}
