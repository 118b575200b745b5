#include "foundation/extensions/ImageExtensions.h"

#include "kits/widgets/Atlas.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"

namespace VantorExtensions::ImageExtensions {

void SetSprite(Ui::Sprite& image, const Handle<Ui::Atlas>& atlas, const std::string& spriteName,
               std::optional<Color> color)
{
    if (atlas->Has(spriteName)) {
        image.SetAtlas(atlas);
        image.SetSpriteName(spriteName);
    } else {
        image.SetSpriteName("");
    }
    if (color)
        image.SetColor(*color);
}

void SetNativeSize(Ui::Widget& image, ImageAnchor anchor, float length)
{
    image.MakePixelPerfect();
    const Vector2 size = image.Area().Size();
    float factor = 1;
    switch (anchor) {
    case ImageAnchor::NONE: return;
    case ImageAnchor::HEIGHT: factor = length / size.Y; break;
    case ImageAnchor::WIDTH: factor = length / size.X; break;
    }
    image.Area().SetSize(size * factor);
}

}

namespace RectTransformExtension {

void SetPivot(const Handle<Ui::RectTransform>& rect, Vector2 pivot)
{
    if (!rect)
        return;
    const Vector2 size = rect->Size();
    const Vector2 old = rect->Pivot();
    const Vector3 position = rect->GetTransform()->LocalPosition();
    rect->SetPivot(pivot);
    rect->GetTransform()->SetLocalPosition(
        {position.X - size.X * (old.X - pivot.X), position.Y - size.Y * (old.Y - pivot.Y), position.Z});
}

void SetAnchor(const Handle<Ui::RectTransform>& rect, Vector2 anchorMin, Vector2 anchorMax)
{
    const Vector3 position = rect->GetTransform()->LocalPosition();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->GetTransform()->SetLocalPosition(position);
}

}
