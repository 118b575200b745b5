/*
 * Keeps one texture per face layer and writes it into the material's slot for that layer. An
 * item's layer id is turned into a layer through a map built on first use, and then takes the same
 * path as a direct call: store, then write. The stored textures do not depend on a material being
 * set, so Apply can write them all once there is one.
 */
#include "characters/materials/CosmeticsTester.h"

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {

using Layers = CosmeticsTester::Layers;

int Index(Layers layer)
{
    return static_cast<int>(layer);
}

bool IsLayer(Layers layer)
{
    // An enum value can be cast from any number, so the range is tested before it indexes an
    // array.
    return Index(layer) >= 0 && Index(layer) < CosmeticsTester::LayerCount;
}

std::string TextOf(const Handle<Texture2D>& texture)
{
    return texture ? texture->Name() : "null";
}

}

// Full-face make-up covers everything of the skin, and everything of the skin covers it; tattoos conflict with nothing.
const std::array<std::array<int, CosmeticsTester::LayerCount>, CosmeticsTester::LayerCount> CosmeticsTester::Conflict =
    {{
        {1, 0, 1, 0, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0, 0, 0},
        {1, 1, 1, 1, 1, 1, 1, 0, 0},
        {0, 0, 1, 1, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 1, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 1, 0, 0, 0},
        {0, 0, 1, 0, 0, 0, 1, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 1},
    }};

Handle<Texture2D> CosmeticsTester::_fake;

Handle<Texture2D> CosmeticsTester::Fake()
{
    return _fake;
}

void CosmeticsTester::OnCreate()
{
    Log::Info("CT starting!!!");
    SetupLayerMap();
    if (_fake)
        return;
    _fake = NewThing<Texture2D>(16, 16, TextureFormat::RGBA32, false);
    _fake->SetName("CosmeticsTesterFake");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            _fake->SetPixel(x, y, Color{1, 0, 0, 1});
    _fake->Apply();
}

Handle<Texture2D> CosmeticsTester::Texture(Layers layer) const
{
    return _textures.at(Index(layer));
}

void CosmeticsTester::SetLayer(Layers layer, Handle<Texture2D> texture)
{
    _textures.at(Index(layer)) = texture;
    ApplyLayerOnly(layer, texture);
}

void CosmeticsTester::ApplyLayerOnly(Layers layer, const Handle<Texture2D>& texture)
{
    if (!MatReference)
        return;
    const std::string& slot = ShaderLayerMap.at(Index(layer));
    Log::Info("{}:{}", slot, TextOf(texture));
    MatReference->SetTexture(slot, texture);
}

void CosmeticsTester::SetupLayerMap()
{
    if (!LayerIDToLayersMap.empty())
        return;
    // Inverts LayerIdMap: id 49 stands at index 2 and so leads to FullfaceMakeup. Later changes to
    // LayerIdMap are not picked up, since a filled map is left alone.
    for (int index = 0; index < LayerCount; ++index)
        LayerIDToLayersMap.insert_or_assign(LayerIdMap.at(index), Layers(index));
}

void CosmeticsTester::SetTexture(int layerId, Handle<Texture2D> texture)
{
    // The map may still be empty when this is called before the component has started.
    SetupLayerMap();
    const auto found = LayerIDToLayersMap.find(layerId);
    if (found == LayerIDToLayersMap.end()) {
        Log::Info("Unable to find the layer id!!!:{}", LayerIDToLayersMap.size());
        return;
    }
    Log::Info("Setting layer:{}:{}", EnumName(found->second), layerId);
    SetLayer(found->second, texture);
}

void CosmeticsTester::RemoveTexture(Layers layer)
{
    if (IsLayer(layer))
        SetLayer(layer, {});
}

void CosmeticsTester::DoConflict(Layers dropped)
{
    if (!ApplyConflict || !IsLayer(dropped))
        return;
    // The diagonal is skipped so that the dropped layer stays. Dropping Blush, row 3, clears
    // FullfaceMakeup alone; dropping FullfaceMakeup clears all but itself and the two tattoos.
    for (int other = 0; other < LayerCount; ++other)
        if (other != Index(dropped) && Conflict.at(Index(dropped)).at(other) == 1)
            RemoveTexture(Layers(other));
}

void CosmeticsTester::Apply()
{
    if (!MatReference)
        return;
    const auto write = [&](Layers layer) { MatReference->SetTexture(ShaderLayerMap.at(Index(layer)), Texture(layer)); };
    write(Layers::HeadSkin);
    const Handle<Texture2D> base = Texture(Layers::BaseMakeup), fullFace = Texture(Layers::FullfaceMakeup);
    // Two layers share this slot, so they are not written one by one: an empty one would wipe the
    // other. Full-face make-up is written last and wins when both are set.
    if (!base && !fullFace)
        MatReference->SetTexture("_BaseMakeupTex", nullptr);
    if (base)
        MatReference->SetTexture("_BaseMakeupTex", base);
    if (fullFace)
        MatReference->SetTexture("_BaseMakeupTex", fullFace);
    // Empty layers are written too, which clears what their slots held.
    for (const Layers layer :
         {Layers::Blush, Layers::Eyeshadow, Layers::Eyebrows, Layers::Lips, Layers::FaceTattoo1, Layers::FaceTattoo2})
        write(layer);
}

DESCRIBE(CosmeticsTester)
{
    Base<Component>();
    FIELDS(MatReference, ApplyOnChange, ApplyConflict);
}
