/*
 * Describes the camera to reflection through its base alone, adding no fields.
 */
#include "features/dressup/cameras/CameraController.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(CameraController)
{
    Base<Vessa::Simulation::CameraController>();
}
