#pragma once

// TODO: not built yet

#include "engine/scene/Component.h"

class OrthographicCameraSetup : public Component {
public:
    void ResetCameraSettings() {}
};
