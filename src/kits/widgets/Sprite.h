#pragma once

#include "kits/widgets/Widget.h"

namespace Ui {

class Atlas;
struct SpriteEntry;

enum class Flip { None, Horizontally, Vertically, Both };
/// Fills start at the left, at the bottom, or at the top and clockwise.
enum class FillMethod { Horizontal, Vertical, Radial };

/// Shows a sprite by name, or else its shape if it has one. Icons and drawings
/// keep their proportions within the padding; those of one colour take the
/// widget's, and the others (coins, gems) only its alpha.
class Sprite : public Widget {
public:
    const std::string& SpriteName() const { return _sprite.Name; }
    /// Never throws. An empty name, "none" and a file path draw nothing; so does
    /// any other name that is still unknown at the end of the frame, which is a
    /// fault.
    void SetSpriteName(const std::string& name);
    /// Without one, only the built-in sprites are known.
    Handle<Atlas> GetAtlas() const { return _sprite.Source; }
    void SetAtlas(Handle<Atlas> atlas);
    Flip GetFlip() const { return _sprite.Flipped; }
    void SetFlip(Flip flip) { Change(_sprite.Flipped, flip); }
    float FillAmount() const { return _sprite.FillAmount; }
    void SetFillAmount(float amount);
    void SetFillMethod(FillMethod method, bool reversed = false);
    bool IsSpriteMissing() const;

    Vector2 NaturalSize(float availableWidth) override;
    bool IsVisible() const override;
    void Paint(Painter& painter, WidgetState state) override;

protected:
    /// Keeps the painter to the filled part.
    void MaskFill(Painter& painter) const;
    Rect Flipped(Rect uv) const;
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    struct Settings {
        std::string Name;
        Handle<Atlas> Source;
        Flip Flipped = Flip::None;
        float FillAmount = 1;
        FillMethod Fill = FillMethod::Horizontal;
        bool FillReversed = false;
    };

    bool NamesASprite() const;
    const SpriteEntry* Entry() const;
    void PaintEntry(Painter& painter, const SpriteEntry& entry, WidgetState state);
    void PaintFilledShape(Painter& painter, const Shape& shape, WidgetState state);

    Settings _sprite;
};

DESCRIBE_ENUM(Flip, None, Horizontally, Vertically, Both)
DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial)

} // namespace Ui
