#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <optional>

class Material;

namespace Canvas {

/// Shifts the hue, saturation and value of the texture in the picture or image
/// on its object, each by -0.5 to 0.5. On any other widget (a shape, a label)
/// it shifts the widget's own colour, as the template gave it: while the effect
/// is on, that colour is the effect's to set.
class HsvEffect : public Component {
public:
    float Hue = 0;
    float Saturation = 0;
    float Brightness = 0;

    /// A colour shifted as the effect shifts its widget's.
    Color Shifted(Color color) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLateFrame() override;
    void Assign(const Handle<Material>& material);

    Handle<Material> _material;
    /// The widget's colour before the shift, for a widget without a texture.
    std::optional<Color> _base;
};

} // namespace Canvas
