#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

class Material;
class Sprite;

namespace Ui {

/// In texture pixels, from the upper left as sprite sheets count.
struct SpriteEntry {
    std::string Name;
    int X = 0, Y = 0, Width = 0, Height = 0;
    int BorderLeft = 0, BorderRight = 0, BorderBottom = 0, BorderTop = 0;
    int PaddingLeft = 0, PaddingRight = 0, PaddingTop = 0, PaddingBottom = 0;
};

/// Sprites by name: its own entries, cut from the material's texture, and
/// behind them all the built-in ones (SVG, icon font and shapes; see
/// docs/screens.md). An empty atlas therefore serves as any of the game's.
class Atlas : public Component {
public:
    /// Made on first use.
    Handle<Material> SpriteMaterial();
    void SetSpriteMaterial(Handle<Material> material);
    const std::vector<SpriteEntry>& Entries() const { return _entries; }
    void SetEntries(std::vector<SpriteEntry> entries);
    /// Null for a built-in or unknown name.
    const SpriteEntry* FindEntry(std::string_view name) const;
    bool Has(const std::string& name) const;
    /// A new sprite object at each call, for the caller to destroy; none for an
    /// unknown name. That of a built-in name has no texture, and shows only in a
    /// canvas image.
    Handle<::Sprite> GetSprite(const std::string& name);
    /// Call it after changing the material.
    void MarkChanged();

protected:
    void OnDestroy() override;

private:
    Handle<Material> _material;
    Handle<Material> _ownMaterial;
    std::vector<SpriteEntry> _entries;
};

} // namespace Ui
