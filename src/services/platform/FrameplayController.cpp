/*
 * Places, shows and hides up to three scene objects from one table, which pairs each handle with
 * its position and yaw. The first frame starts the advertising session unless `Disable` is set.
 * Updating and hiding do nothing while it is set. The table drives both the placing and the
 * switching, so a further space needs a row there.
 */
#include "services/platform/FrameplayController.h"

#include "device/Analytics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

namespace {
struct Placement {
    Handle<SceneObject> FrameplayController::* Space;
    Vector3 Position;
    float Yaw;
};

const Placement Placements[] = {
    {&FrameplayController::AdSpace1, {6.359f, 1.887f, -6.87f}, 180},
    {&FrameplayController::AdSpace2, {-6.778f, 1.91f, -0.83f}, -120},
    {&FrameplayController::AdSpace3, {-6.824f, 1.897f, 9.874f}, -60},
};

Handle<FrameplayController> instance;
}

Handle<FrameplayController> FrameplayController::Instance()
{
    return instance;
}

void FrameplayController::OnCreate()
{
    // A second controller leaves the first in place as the instance.
    if (!instance)
        instance = this;
}

void FrameplayController::OnFirstFrame()
{
    if (!Disable)
        Init();
}

void FrameplayController::Init()
{
    Analytics::Report(Analytics::Channel::Advertising, "StartSession");
}

void FrameplayController::UpdateSFAdSpacePositon()
{
    if (Disable)
        return;
    // This comes before the search for the banner, so without a banner the spaces still appear, at
    // the positions they already have.
    ShowSpaces(true);
    const auto banner = Scene::Find("banner_b_02");
    if (!banner)
        return;
    for (const auto& [space, position, yaw] : Placements) {
        if (const auto& object = this->*space) {
            object->GetTransform()->SetPosition(position);
            object->GetTransform()->SetEulerAngles({0, yaw, 0});
        }
    }
    // Only the drawing goes off, and `HiddenSFAdSpace` does not turn it on again.
    if (const auto renderer = banner->GetComponent<Renderer>())
        renderer->SetEnabled(false);
}

void FrameplayController::HiddenSFAdSpace()
{
    if (!Disable)
        ShowSpaces(false);
}

void FrameplayController::ShowSpaces(bool isShown)
{
    for (const Placement& placement : Placements)
        if (const auto& object = this->*placement.Space)
            object->SetActive(isShown);
}

DESCRIBE(FrameplayController)
{
    Base<Component>();
    FIELDS(AdSpace1, AdSpace2, AdSpace3, Disable);
}
