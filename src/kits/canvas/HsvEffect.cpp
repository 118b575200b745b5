#include "kits/canvas/HsvEffect.h"

#include "engine/render/Material.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

namespace Canvas {

void HsvEffect::OnEnable()
{
    _material = NewThing<Material>("UI/HSV");
    Assign(_material);
}

void HsvEffect::OnDisable()
{
    Assign({});
    Destroy(_material);
}

void HsvEffect::OnLateFrame()
{
    static const PropertyId shift("_Shift");
    _material->SetVector(shift, {Hue, Saturation, Brightness, 0});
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
