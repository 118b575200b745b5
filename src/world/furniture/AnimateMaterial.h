#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

/// Swings the main texture of its renderer's own material to and fro on a sine, about (add_x, add_y).
class AnimateMaterial : public Component {
public:
    float height = 0.1f;
    float scrollSpeedx = 0.5f;
    float scrollSpeedy = 0.5f;
    float add_x = 0.1f;
    float add_y = 0.1f;

    /// The offset at a time since the game started, in seconds.
    Vector2 OffsetAt(float seconds) const;

private:
    void OnFrame() override;
};
