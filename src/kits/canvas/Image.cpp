/*
 * Shows a sprite object in one of two ways: one with a texture is measured and painted here, and
 * one without is handed by name to the base class. HasTexture makes that choice for size,
 * visibility and painting alike. It also wants the sprite name to be empty, so a name set later
 * takes over from the object.
 */
#include "kits/canvas/Image.h"

#include "engine/render/Sprite.h"
#include "kits/widgets/drawing/Painter.h"
#include "runtime/reflection/Describe.h"

namespace Canvas {

void Image::SetSprite(Handle<::Sprite> sprite)
{
    _object = std::move(sprite);
    SetSpriteName(_object && !_object->Source ? _object->Name() : "");
    MarkChanged();
    if (_object)
        Area().NotifyResized();
}

bool Image::HasTexture() const
{
    return _object && _object->Source && SpriteName().empty();
}

Rect Image::PixelAdjustedRect() const
{
    const Rect area = Area().LocalRect();
    return {std::round(area.X), std::round(area.Y), std::round(area.Width), std::round(area.Height)};
}

Vector2 Image::NaturalSize(float availableWidth)
{
    return HasTexture() ? _object->Area.Size() : Sprite::NaturalSize(availableWidth);
}

bool Image::IsVisible() const
{
    return HasTexture() || Sprite::IsVisible();
}

void Image::Paint(Ui::Painter& painter, Ui::WidgetState state)
{
    if (!HasTexture())
        return Sprite::Paint(painter, state);
    const Rect& source = _object->Area;
    const Rect area = Area().LocalRect();
    const Vector2 texel{1 / float(_object->Source->Width()), 1 / float(_object->Source->Height())};
    // The smaller ratio fits the whole source into the area. A source of 100 by 50 in an area of
    // 200 by 200 gives min(2, 4) / 2 = 1, so the half size is 100 by 50 and the drawing is 200 by
    // 100, centred.
    const Vector2 half = source.Size() * (std::min(area.Width / source.Width, area.Height / source.Height) / 2);
    MaskFill(painter);
    painter.DrawTexture(
        _object->Source, _material, Rect::FromMinMax(area.Center() - half, area.Center() + half),
        Flipped(Rect::FromMinMax(Vector2::Scale(source.Min(), texel), Vector2::Scale(source.Max(), texel))),
        {ColorsIn(state), area}, GetLook().Shape.Radius);
}

void Image::OnCopied(const Component& source, const CopyMap& map)
{
    Sprite::OnCopied(source, map);
    _object = static_cast<const Image&>(source)._object;
}

} // namespace Canvas

DESCRIBE(Canvas::Image)
{
    Base<Ui::Sprite>();
}
