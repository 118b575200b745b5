#pragma once

#include "kits/widgets/Sprite.h"

class Material;
class Sprite;

namespace Canvas {

/// A sprite widget that can also show a sprite object, which it does not own,
/// in its own proportions.
class Image : public Ui::Sprite {
public:
    /// None once it has been destroyed.
    Handle<::Sprite> GetSprite() const { return _object; }
    /// Takes the place of any sprite name; none shows nothing but the shape.
    void SetSprite(Handle<::Sprite> sprite);
    /// For sprite objects with a texture.
    void SetMaterial(Handle<Material> material) { Change(_material, material); }
    void SetNativeSize() { MakePixelPerfect(); }
    /// The rectangle on whole units.
    Rect PixelAdjustedRect() const;

    Vector2 NaturalSize(float availableWidth) override;
    bool IsVisible() const override;
    void Paint(Ui::Painter& painter, Ui::WidgetState state) override;

protected:
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    bool HasTexture() const;

    Handle<::Sprite> _object;
    Handle<Material> _material;
};

} // namespace Canvas
