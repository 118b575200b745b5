#pragma once

#include "engine/scene/Component.h"

namespace Vessa {

/// Feeds GameTime from the engine every frame. The first scene holds one.
class GameTimeRunner : public Component {
private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
};

}
