#pragma once

#include "engine/scene/Component.h"
#include "runtime/Enum.h"
#include "runtime/OrderedMap.h"

#include <array>

class Material;
class Texture2D;

/// A developer's way of trying face make-up without items: it writes one texture per face layer straight into that
/// layer's slot of one material, and clears the layers that a new one conflicts with. The game never uses it.
class CosmeticsTester : public Component {
public:
    enum class Layers {
        HeadSkin,
        BaseMakeup,
        FullfaceMakeup,
        Blush,
        Eyeshadow,
        Eyebrows,
        Lips,
        FaceTattoo1,
        FaceTattoo2,
    };
    static constexpr int LayerCount = 9;

    /// Nothing changes without it.
    Handle<Material> MatReference;
    bool ApplyOnChange = false;
    bool ApplyConflict = true;
    std::array<std::string, LayerCount> ShaderLayerMap = {"_SkinTex", "_BaseMakeupTex", "_BaseMakeupTex",
                                                          "_Blush",   "_Eyeshadow",     "_Eyebrow",
                                                          "_Lips",    "_TattooTex1",    "_TattooTex2"};
    std::array<int, LayerCount> LayerIdMap = {53, 78, 49, 32, 50, 51, 52, 79, 80};
    OrderedMap<int, Layers> LayerIDToLayersMap;
    /// 1 where dropping the row's layer clears the column's.
    static const std::array<std::array<int, LayerCount>, LayerCount> Conflict;
    /// A 16 by 16 red texture, made on the first start.
    static Handle<Texture2D> Fake();

    Handle<Texture2D> Texture(Layers layer) const;
    /// Stores the texture and writes it at once.
    void SetLayer(Layers layer, Handle<Texture2D> texture);

    void ApplyLayerOnly(Layers layer, const Handle<Texture2D>& texture);
    void SetupLayerMap();
    /// By an item's layer id.
    void SetTexture(int layerId, Handle<Texture2D> texture);
    void RemoveTexture(Layers layer);
    /// Layer ids are not removed one by one; this does nothing.
    void RemoveTexture(int /*layerId*/) {}
    void DoConflict(Layers dropped);
    void Apply();

protected:
    void OnCreate() override;

private:
    std::array<Handle<Texture2D>, LayerCount> _textures;
    static Handle<Texture2D> _fake;
};

DESCRIBE_ENUM(CosmeticsTester::Layers, HeadSkin, BaseMakeup, FullfaceMakeup, Blush, Eyeshadow, Eyebrows, Lips,
              FaceTattoo1, FaceTattoo2)
