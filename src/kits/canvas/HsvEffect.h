#pragma once

#include "engine/scene/Component.h"

class Material;

namespace Canvas {

/// Shifts the hue, saturation and value of the texture in the picture or image
/// on its object, each by -0.5 to 0.5.
class HsvEffect : public Component {
public:
    float Hue = 0;
    float Saturation = 0;
    float Brightness = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLateFrame() override;
    void Assign(const Handle<Material>& material);

    Handle<Material> _material;
};

} // namespace Canvas
