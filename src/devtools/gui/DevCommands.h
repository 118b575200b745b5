#pragma once

#include "engine/scene/Component.h"

/// The console's commands of the game's own: beside the console, it adds them once the console is ready.
class DevCommands : public Component {
protected:
    void OnFirstFrame() override;
};
