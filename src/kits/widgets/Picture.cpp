/*
 * Paints a texture into the widget's rectangle, stretched, fitted inside or cropped to cover it,
 * with shadow and frame around it. Paint() compares the proportions of the shown part of the
 * texture with those of the area, then shrinks either the area or the texture rectangle about its
 * centre.
 */
#include "kits/widgets/Picture.h"

#include "kits/widgets/drawing/Painter.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

Rect ScaledAboutCenter(const Rect& rect, Vector2 scale)
{
    const Vector2 half = Vector2::Scale(rect.Size(), scale) / 2;
    return Rect::FromMinMax(rect.Center() - half, rect.Center() + half);
}

} // namespace

Handle<Texture> Picture::MainTexture() const
{
    // A texture set on the picture goes before that of its material.
    return _texture ? _texture : _material ? _material->MainTexture() : Handle<Texture>();
}

void Picture::SetMainTexture(Handle<Texture> texture)
{
    _texture = std::move(texture);
    MarkChanged();
    if (_texture)
        Area().NotifyResized();
}

Vector2 Picture::NaturalSize(float availableWidth)
{
    const Handle<Texture> texture = MainTexture();
    if (!texture)
        return {};
    const Vector2 size{float(texture->Width()), float(texture->Height())};
    // Only ever shrinks, in proportion: 400 by 200 with 100 available becomes 100 by 50.
    return size.X > availableWidth ? size * (availableWidth / size.X) : size;
}

Rect Picture::ShownUv(Vector2 size)
{
    // Absolute, since a negative width or height in the texture rectangle must not upset the
    // proportions.
    const Vector2 shown = Vector2::Scale(NaturalSize(Unbounded), {std::abs(_uv.Width), std::abs(_uv.Height)});
    if (_fit != PictureFit::Cover || size.X <= 0 || size.Y <= 0 || shown.X <= 0 || shown.Y <= 0)
        return _uv;
    const float wider = shown.X / shown.Y / (size.X / size.Y);
    // A 200 by 100 texture in a square area is 2 times wider, so the middle half of its width
    // shows.
    return ScaledAboutCenter(_uv, wider > 1 ? Vector2{1 / wider, 1} : Vector2{1, wider});
}

bool Picture::IsVisible() const
{
    return static_cast<bool>(MainTexture());
}

void Picture::Paint(Painter& painter, WidgetState state)
{
    Rect area = Area().LocalRect();
    Rect uv = _uv;
    const Vector2 shown = Vector2::Scale(NaturalSize(Unbounded), {std::abs(uv.Width), std::abs(uv.Height)});
    if (area.IsEmpty() || shown.X <= 0 || shown.Y <= 0)
        return;
    const float wider = shown.X / shown.Y / (area.Width / area.Height);
    // The area itself shrinks, so shadow, rounding and frame follow the picture and not the
    // widget's rectangle.
    if (_fit == PictureFit::Contain)
        area = ScaledAboutCenter(area, wider > 1 ? Vector2{1, 1 / wider} : Vector2{wider, 1});
    else if (_fit == PictureFit::Cover)
        uv = ShownUv(area.Size());

    Shape frame = GetLook().Shape;
    if (frame.Shadow)
        painter.DrawShadow(area, frame.Radius, Alpha());
    painter.DrawTexture(MainTexture(), _material, area, uv, {ColorsIn(state), area}, frame.Radius);
    // On a copy of the look: the shadow is already drawn, and a fill would cover the texture.
    frame.Filled = frame.Shadow = false;
    PaintShape(painter, frame, area, state);
}

} // namespace Ui

DESCRIBE(Ui::Picture)
{
    Base<Ui::Widget>();
    Accessor("MainTexture", &Type::MainTexture, &Type::SetMainTexture);
    Accessor("Material", &Type::GetMaterial, &Type::SetMaterial);
    Accessor("UvRect", &Type::UvRect, &Type::SetUvRect);
    Accessor("Fit", &Type::Fit, &Type::SetFit);
}
