#pragma once

#include "characters/materials/RenderQuality.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class Material;
class Texture;
class Texture2D;
class VornRootComponent;
struct LayerProperties;

namespace Vessa::Vorn {
class MaterialCustomizer;
struct MaterialCustomItem;
}

/// Carries out customizers on one material of a package, and takes them back. Colours and slots of an eye or
/// eyelash material change at once; for any other, skin colour and layers show after RenderMaterial.
class MaterialComponent : public Component {
public:
    /// Make-up, a tattoo or the like: the first image of its customizer, drawn over the base texture.
    struct BlendLayer {
        Ptr<Vessa::Vorn::MaterialCustomizer> Customizer;
        std::string Id;
        Vector2 UVTiling = Vector2::One;
        Vector2 UVOffset;
        float RotDeg = 0;
    };

    /// What items are matched against, exactly.
    std::string MaterialName;
    Handle<VornRootComponent> VornComponent;
    Handle<::Material> Material;
    Handle<Texture> MaterialBaseTexture;
    /// Takes the place of the base texture while a head-skin item is worn. Owned.
    Handle<Texture2D> AltBaseTexture;
    /// The latest skin colour; undoing does not bring back an earlier one.
    Color MaterialBaseColor = Color::Clear;
    /// Whether a customizer was applied or undone since the last rendering.
    bool Changed = false;
    int RenderQueue = 0;
    /// The last composite. Owned.
    Handle<Texture2D> ClonedTexture;
    std::vector<BlendLayer> Layers;

    void Apply(const Ptr<Vessa::Vorn::MaterialCustomizer>& customizer, bool isUndo);
    /// Shows the base texture in the base colour with the layers over it. Does nothing without the compositor. The
    /// game reads each layer back as it goes; ping-pong keeps the layers on the graphics card until the end.
    void RenderMaterial(bool pingPong = false);
    void RenderLayer() { RenderMaterial(false); }
    void SetRenderQuality(const RenderQuality& quality) { _quality = quality; }
    /// From the transparent queue.
    void SetRenderQueueOffset(int offset);
    void ApplyRenderQueue();

protected:
    void Release() override;

private:
    using Customizer = Vessa::Vorn::MaterialCustomizer;
    using Item = Vessa::Vorn::MaterialCustomItem;

    bool IsEye() const;
    void ApplyToEye(Customizer& customizer);
    void UndoOnEye(Customizer& customizer);
    void ApplyItem(const Ptr<Customizer>& customizer, const Item& item, bool isUndo);
    /// False when the item's parameter is not known. `record` notes what the item replaces.
    bool ApplyParameter(const Customizer& customizer, const Item& item, Item& record, bool isUndo);
    void ApplyColor(const std::string& slot, const Item& item, Item& record, bool isUndo);
    void ApplyFilename(const Customizer& customizer, const Item& item, Item& record);
    void UndoFilename(const Customizer& customizer, const Item& item, const Item& record);
    void ChangeLayer(const Ptr<Customizer>& customizer, const Item& item, bool isUndo);
    void ChangeAltBase(const Customizer& customizer, bool isUndo);
    void Show(Handle<Texture> texture, Color color, Handle<Texture2D> composite = {});

    RenderQuality _quality;
};
