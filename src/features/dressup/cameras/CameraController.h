#pragma once

#include "world/camera/CameraController.h"

class DragGesture;

/// The boutique camera of the game: as the orbit camera, but a two-finger drag that asks for a reset leaves it where
/// it is.
class CameraController : public Vessa::Simulation::CameraController {
public:
    void OnTwoFingerDragWithReset(const DragGesture&) {}
};
