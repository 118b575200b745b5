#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class Material;

/// Scrolls a material's texture without end, by `OffsetVector` every `Duration` seconds. Switched off, the offset
/// goes back to zero, and the scrolling goes on from there when it shows again.
class LoopingMaterialEffect : public Component {
public:
    Handle<::Material> Material;
    Vector2 OffsetVector;
    int Duration = 1;

protected:
    void OnFirstFrame() override;
    void OnDisable() override;
};
