#pragma once

#include "characters/materials/RenderQuality.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"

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
    /// How often a layer's picture may be halved down to the composite's width.
    static constexpr int MostHalvings = 6;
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
    /// Makes the pictures of the next layer at the composite's width, as RenderMaterial would make them, so that a
    /// figure can be painted a layer a step; false when none was left to make. RenderMaterial uses them and makes
    /// again any whose layer has changed since.
    bool PrepareLayer();
    void SetRenderQuality(const RenderQuality& quality) { _quality = quality; }
    void SetRTQuality(ShaderBinaryBlend::Quality quality) { _quality.RTQuality = quality; }
    void SetRTColorType(ShaderBinaryBlend::Colorbits colorType) { _quality.RTColorType = colorType; }
    void SetTempTexFormat(TextureFormat format) { _quality.TempFormat = format; }
    void SetCompressedFinal(bool compressed) { _quality.CompressedFinal = compressed; }
    /// From the transparent queue.
    void SetRenderQueueOffset(int offset);
    void ApplyRenderQueue();

protected:
    void Release() override;

private:
    using Customizer = Vessa::Vorn::MaterialCustomizer;
    using Item = Vessa::Vorn::MaterialCustomItem;

    struct PreparedLayer {
        Ptr<Customizer> Customizer;
        int Width = 0;
        Handle<Texture2D> Color, Alpha;
    };
    /// The composite's width at the current quality.
    int CompositeWidth() const;
    void DestroyPreparedLayers();

    /// By PrepareLayer, for the layers in their order. Owned.
    std::vector<PreparedLayer> _preparedLayers;

public:
    enum class RenderQueueLayer {
        Background = 1000,
        Geometry = 2000,
        AlphaTest = 2450,
        Transparent = 3000,
        Overlay = 4000
    };
    /// One kind of change: the customizer, its item, the record of what the item replaces, the item's final node
    /// and whether it is undone.
    using CustomizerDelegate = void (MaterialComponent::*)(const Ptr<Customizer>&, const Item&, Item&,
                                                           const std::string&, bool);
    /// By the item's parameter, and by its operation, which is looked up first. Built at the first Apply.
    OrderedMap<std::string, CustomizerDelegate> CustomizerDelegates;
    OrderedMap<std::string, CustomizerDelegate> NewCustomizerDelegates;

    /// A bump map as the editor's shaders read it: green stays and red moves to alpha, in a new mipmapped texture
    /// named as the source with ":Editor". The source must be readable.
    static Handle<Texture2D> CreateEditorBumpMap(const Handle<Texture2D>& source);

    /// The shader property that a node of the blend tree names; empty for any other node.
    static std::string GetTextureParamNameForNode(std::string_view node);
    static std::string GetColorParamNameForNode(std::string_view node);

private:
    bool IsEye() const;
    void SetupDelegates();
    /// Other materials: the operation of each item of this one, applied or undone alike.
    void Apply_New(const Ptr<Customizer>& customizer) { RunItems(customizer, false); }
    void UnApply_New(const Ptr<Customizer>& customizer) { RunItems(customizer, true); }
    void RunItems(const Ptr<Customizer>& customizer, bool isUndo);
    /// Eyes and eyelashes: slots change at once, and undoing replays the records that applying pushed.
    void Apply_Old(const Ptr<Customizer>& customizer, bool isUndo);

    void Apply_Color(const Ptr<Customizer>&, const Item& item, Item& record, const std::string& node, bool isUndo);
    void Apply_Color1(const Ptr<Customizer>&, const Item& item, Item& record, const std::string& node, bool isUndo);
    void Apply_Color2(const Ptr<Customizer>&, const Item& item, Item& record, const std::string& node, bool isUndo);
    void Apply_Color3(const Ptr<Customizer>&, const Item& item, Item& record, const std::string& node, bool isUndo);
    void Apply_Filename(const Ptr<Customizer>& customizer, const Item& item, Item& record, const std::string& node,
                        bool isUndo);
    void Apply_Opacity(const Ptr<Customizer>&, const Item& item, Item& record, const std::string& node, bool isUndo);
    /// Tiling, offsets and pixel offsets of slots are not carried out.
    void Apply_Nothing(const Ptr<Customizer>&, const Item&, Item&, const std::string&, bool) {}
    void Operation_BlendTextureLayer(const Ptr<Customizer>& customizer, const Item& item, Item& record,
                                     const std::string& node, bool isUndo);
    void Operation_AddReplaceTextureLayer(const Ptr<Customizer>& customizer, const Item& item, Item& record,
                                          const std::string& node, bool isUndo);
    void Operation_OffsetScaleTextureLayer(const Ptr<Customizer>& customizer, const Item& item, Item& record,
                                           const std::string& node, bool isUndo);
    void Operation_SetMaterialColor(const Ptr<Customizer>& customizer, const Item& item, Item& record,
                                    const std::string& node, bool isUndo);

    void ApplyColor(const std::string& slot, const Item& item, Item& record, bool isUndo);
    void ApplyFilename(const Customizer& customizer, const Item& item, Item& record);
    void UndoFilename(const Customizer& customizer, const Item& item, const Item& record);
    /// A layer that is not `placed` takes the default tiling, offset and turn.
    void ChangeLayer(const Ptr<Customizer>& customizer, const Item& item, bool isUndo, bool placed = true);
    void ChangeAltBase(const Customizer& customizer, bool isUndo);
    void Show(Handle<Texture> texture, Color color, Handle<Texture2D> composite = {});

    RenderQuality _quality;
};
