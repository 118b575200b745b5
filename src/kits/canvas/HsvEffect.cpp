/*
 * Tints a picture or image through a material of its own, and another widget by rewriting its
 * colour. OnEnable chooses the way by filling either _material or _base, and the late frame and
 * OnDisable go by which of them is set. The base colour is read once on enabling, so each frame
 * shifts the original and the shifts do not add up.
 */
#include "kits/canvas/HsvEffect.h"

#include "engine/render/Material.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <cmath>

namespace Canvas {

void HsvEffect::OnEnable()
{
    if (GetComponent<Ui::Picture>() || GetComponent<Image>()) {
        _material = NewThing<Material>("UI/HSV");
        Assign(_material);
    } else if (const Handle<Ui::Widget> widget = GetComponent<Ui::Widget>()) {
        _base = widget->GetColor();
    }
}

void HsvEffect::OnDisable()
{
    if (_material) {
        // The widget lets go of the material before it is destroyed.
        Assign({});
        Destroy(_material);
        _material = {};
    } else if (const Handle<Ui::Widget> widget = GetComponent<Ui::Widget>(); widget && _base) {
        widget->SetColor(*_base);
    }
    _base.reset();
}

void HsvEffect::OnLateFrame()
{
    if (_material) {
        static const PropertyId shift("_Shift");
        _material->SetVector(shift, {Hue, Saturation, Brightness, 0});
    } else if (const Handle<Ui::Widget> widget = GetComponent<Ui::Widget>(); widget && _base) {
        widget->SetColor(Shifted(*_base));
    }
}

Color HsvEffect::Shifted(Color color) const
{
    // As the shader does: the hue turns round, saturation and value stop at their ends.
    const Vector3 hsv = color.ToHsv();
    // Taking off the floor brings the sum back into 0 to 1 from either side: 0.9 + 0.3 = 1.2
    // becomes 0.2, and 0.1 - 0.3 = -0.2 becomes 0.8.
    const float hue = hsv.X + Hue;
    return Color::FromHsv(hue - std::floor(hue), std::clamp(hsv.Y + Saturation, 0.0f, 1.0f),
                          std::clamp(hsv.Z + Brightness, 0.0f, 1.0f))
        .WithAlpha(color.A);
}

void HsvEffect::Assign(const Handle<Material>& material)
{
    if (const Handle<Ui::Picture> picture = GetComponent<Ui::Picture>())
        picture->SetMaterial(material);
    else if (const Handle<Image> image = GetComponent<Image>())
        image->SetMaterial(material);
}

} // namespace Canvas

DESCRIBE(Canvas::HsvEffect)
{
    Base<Component>();
    FIELDS(Hue, Saturation, Brightness);
}
