#pragma once

#include "engine/scene/Component.h"

class Camera;

/// Keeps its object's front turned to the camera, the world's up kept up.
class BillBoard : public Component {
public:
    /// The main camera when it starts.
    Handle<Camera> m_Camera;

private:
    void OnFirstFrame() override;
    void OnFrame() override;
};
