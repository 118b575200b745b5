#pragma once

#include "kits/widgets/Widget.h"

class Material;
class Texture;

namespace Ui {

enum class PictureFit { Stretch, Contain, Cover };

/// Shows a texture, which it does not own, or nothing. Its shape's radius
/// rounds the corners.
class Picture : public Widget {
public:
    /// None once the texture has been destroyed.
    Handle<Texture> MainTexture() const;
    /// A texture raises DimensionsChanged, even when the size stays.
    void SetMainTexture(Handle<Texture> texture);
    Handle<Material> GetMaterial() const { return _material; }
    void SetMaterial(Handle<Material> material) { Change(_material, material); }
    /// Beyond 0 to 1 the texture's wrap mode decides.
    Rect UvRect() const { return _uv; }
    void SetUvRect(Rect uv) { Change(_uv, uv); }
    PictureFit Fit() const { return _fit; }
    void SetFit(PictureFit fit) { Change(_fit, fit); }
    /// The part of the texture that shows in an area of that size: UvRect, cropped to the area's shape by `Cover`.
    Rect ShownUv(Vector2 size);

    Vector2 NaturalSize(float availableWidth) override;
    bool IsVisible() const override;
    void Paint(Painter& painter, WidgetState state) override;

private:
    Handle<Texture> _texture;
    Handle<Material> _material;
    Rect _uv{0, 0, 1, 1};
    PictureFit _fit = PictureFit::Stretch;
};

DESCRIBE_ENUM(PictureFit, Stretch, Contain, Cover)

} // namespace Ui
