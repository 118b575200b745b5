// TODO: not built yet
#include "world/camera/CameraController.h"

#include "engine/math/Math.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Simulation {

// Without the orbit camera the cameras stay where the scene put them.

Handle<CameraController> CameraController::Instance()
{
    return {};
}

Vector3 CameraController::IdealPosition() const
{
    return _idealPosition;
}

void CameraController::FlyTo(Vector3 /*position*/, bool /*animate*/) {}

float CameraController::ClampAngle(float angle, float min, float max)
{
    return Math::Clamp(angle, min, max);
}

void CameraController::OnCreate() {}

void CameraController::OnLateFrame() {}

}

DESCRIBE(Vessa::Simulation::CameraController)
{
    Base<Component>();
}
