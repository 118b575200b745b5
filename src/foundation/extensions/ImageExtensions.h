#pragma once

#include "kits/widgets/Atlas.h"
#include "kits/widgets/Sprite.h"

namespace VantorExtensions {

/// The side of an image that is to get a given length.
enum class ImageAnchor { NONE, WIDTH, HEIGHT };

namespace ImageExtensions {

/// The image is left without a sprite when the atlas has none of that name.
inline void SetSprite(const Handle<Ui::Sprite>& image, const Handle<Ui::Atlas>& atlas, const std::string& spriteName,
                      std::optional<Color> color = {})
{
    image->SetAtlas(atlas);
    image->SetSpriteName(atlas->FindEntry(spriteName) ? spriteName : "");
    if (color)
        image->SetColor(*color);
}

/// Gives the image its picture's proportions.
inline void SetNativeSize(const Handle<Ui::Widget>& image, ImageAnchor anchor, float length)
{
    image->MakePixelPerfect();
    const Vector2 size = image->Area().Size();
    const float side = anchor == ImageAnchor::WIDTH ? size.X : size.Y;
    if (anchor != ImageAnchor::NONE && side > 0)
        image->Area().SetSize(size * (length / side));
}

}

}

/// These leave the rectangle where it is on the screen.
namespace RectTransformExtension {

inline void SetPivot(const Handle<Ui::RectTransform>& area, Vector2 pivot)
{
    if (!area)
        return;
    const Vector3 position =
        area->GetTransform()->LocalPosition() + Vector3::From(Vector2::Scale(area->Size(), pivot - area->Pivot()));
    area->SetPivot(pivot);
    area->GetTransform()->SetLocalPosition(position);
}

inline void SetAnchor(const Handle<Ui::RectTransform>& area, Vector2 anchorMin, Vector2 anchorMax)
{
    const Vector3 position = area->GetTransform()->LocalPosition();
    area->SetAnchors(anchorMin, anchorMax);
    area->UpdateAnchors();
    area->SetAnchoredPosition(area->AnchoredPosition() + (position - area->GetTransform()->LocalPosition()).XY());
}

}
