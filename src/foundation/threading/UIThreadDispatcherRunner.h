#pragma once

#include "engine/scene/Component.h"

namespace Vessa::Threading {

/// Creates the dispatcher and gives it its pass each frame, after all other components. The first scene holds exactly
/// one.
class UIThreadDispatcherRunner : public Component {
public:
    bool UseDispatchThreshold = true;
    float DispatchThreshold = 0.05f;
    int YieldSliceCount = 5;
    bool PauseUpdate = false;

private:
    bool RunsLast() const override { return true; }
    void OnCreate() override;
    void OnFrame() override;
    void OnPause(bool paused) override { PauseUpdate = paused; }
    void OnDestroy() override;
};

}
