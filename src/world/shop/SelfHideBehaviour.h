#pragma once

#include "engine/scene/Component.h"

/// Switches a part of the surroundings off once its box overlaps the boutique's floor.
class SelfHideBehaviour : public Component {
private:
    void OnFrame() override;
};
