/*
 * Brings one material of a character into line with the customizers applied to it. Items are
 * picked by material name and sent to a member function through tables keyed by operation or
 * parameter. Eye materials are written at once and undone from records kept in the customizer; for
 * the others, blend layers, base and skin colour gather until RenderMaterial has the
 * TattooRenderer draw them into one texture. PrepareLayer may run beforehand to spread the making
 * of pictures over several steps. Textures made for the composite belong to the component, which
 * destroys them once they are replaced, used up or released.
 */
#include "characters/materials/MaterialComponent.h"

#include "assets/vorn/MaterialBuilder.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialCustomizer.h"
#include "characters/materials/TattooRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

using namespace Vessa::Vorn;
using Vessa::VessaDebugTrace;

namespace {

using SlotTable = OrderedMap<std::string, std::string>;

// Nodes that share a slot replace each other there: a basemakeup_bitmap and a fullface_bitmap both
// land in _BaseMakeupTex, so the last one applied shows.
const SlotTable TextureSlots = {
    {"color_con_bitmap", "_ContactLensTex"},
    {"basemakeup_bitmap", "_BaseMakeupTex"},
    {"fullface_bitmap", "_BaseMakeupTex"},
    {"tattoo_bitmap", "_BaseMakeupTex"},
    {"tattoo1_bitmap", "_TattooTex1"},
    {"tattoo2_bitmap", "_TattooTex2"},
    {"Lips_Bitmap", "_Lips"},
    {"Lips_Type", "_LipsMask"},
    {"Eye_Shadow_Bitmap", "_Eyeshadow"},
    {"Eye_Shadow_type", "_Eyeshadow"},
    {"Eye_Shadow_Type", "_Eyeshadow"},
    {"Eye_Shadow_Color", "_Eyeshadow"},
    {"Eye_Brow_type", "_Eyebrow"},
    {"Eyebrow_Type", "_Eyebrow"},
    {"Eyebrow_Bitmap", "_Eyebrow"},
    {"Blush", "_Blush"},
    {"Powder_Mask", "_Blush"},
    {"Eye_Lash_Bitmap", "_MainTex"},
    {"skinarms_bitmap", "_MainTex"},
    {"skinbody_bitmap", "_MainTex"},
    {"skinhead_bitmap", "_MainTex"},
    {"skinlegs_bitmap", "_MainTex"},
    {"normal_bitmap", "_BumpMap"},
};

const SlotTable ColorSlots = {
    {"Skin_Color", "_Color"},           {"Eye_Color", "_Color"},
    {"Eyelash_Color", "_Color"},        {"Lips_Color", "_LipsColor"},
    {"Eyebrow_Color", "_EyebrowColor"}, {"Powder_Color", "_PowderColor"},
};

std::string FinalNode(const MaterialCustomItem& item)
{
    // The target .Eyelash_Color gives Eyelash_Color. A target without a dot gives an empty name,
    // which neither slot table knows.
    const std::size_t dot = item.Target.rfind('.');
    return dot == std::string::npos ? "" : item.Target.substr(dot + 1);
}

// Asset 12 with the value lips gives 12:lips. Applying and undoing must build the same key, as it
// finds the blend layer and the texture to remove.
std::string KeyOf(const MaterialCustomizer& customizer, const MaterialCustomItem& item)
{
    return fmt::format("{}:{}", customizer.AssetId, item.Value);
}

Ptr<Vessa::Imaging::TextureDecoder> FirstImage(const MaterialCustomizer& customizer)
{
    const auto& images = customizer.DecompressedTextures;
    return images && !images->empty() ? images->begin()->second : nullptr;
}

/// Shrunk to `width` where the image is wider, unless that is 0.
Handle<Texture2D> CreateClamped(Vessa::Imaging::TextureDecoder& image, int surface, int width = 0)
{
    const Handle<Texture2D> texture =
        surface < image.TextureCount()
            ? image.CreateTexture(false, true, surface, width > 0 ? MaterialComponent::MostHalvings : 0, width)
            : nullptr;
    if (texture)
        texture->WrapMode = TextureWrapMode::Clamp;
    return texture;
}

}

Handle<Texture2D> MaterialComponent::CreateEditorBumpMap(const Handle<Texture2D>& source)
{
    const Image& pixels = source->Pixels();
    const auto bump = NewThing<Texture2D>(pixels.Width, pixels.Height, TextureFormat::RGBA32, true);
    std::vector<Color32> turned;
    turned.reserve(pixels.Pixels.size());
    // Red moves to alpha, green stays and the rest is zero: a pixel of 200, 90, 255, 255 becomes
    // 0, 90, 0, 200.
    for (const Color32 pixel : pixels.Pixels)
        turned.push_back({0, pixel.G, 0, pixel.R});
    bump->SetPixels(turned);
    bump->Apply();
    bump->SetName(source->Name() + ":Editor");
    return bump;
}

std::string MaterialComponent::GetTextureParamNameForNode(std::string_view node)
{
    return TextureSlots.ValueOr(std::string(node));
}

std::string MaterialComponent::GetColorParamNameForNode(std::string_view node)
{
    return ColorSlots.ValueOr(std::string(node));
}

bool MaterialComponent::IsEye() const
{
    return Strings::Contains(Material->Name(), "eye");
}

void MaterialComponent::SetupDelegates()
{
    if (!CustomizerDelegates.empty())
        return;
    // Parameters mapped to Apply_Nothing are known but have no effect of their own, which keeps
    // Apply_Old from logging them as unsupported.
    CustomizerDelegates = {
        {"color", &MaterialComponent::Apply_Color},
        {"color1", &MaterialComponent::Apply_Color1},
        {"color2", &MaterialComponent::Apply_Color2},
        {"color3", &MaterialComponent::Apply_Color3},
        {"filename", &MaterialComponent::Apply_Filename},
        {"opacity", &MaterialComponent::Apply_Opacity},
        {"uvScale", &MaterialComponent::Apply_Nothing},
        {"uvOffset", &MaterialComponent::Apply_Nothing},
        {"usePixelOffset", &MaterialComponent::Apply_Nothing},
        {"pixelOffset", &MaterialComponent::Apply_Nothing},
    };
    NewCustomizerDelegates = {
        {"BlendLayer", &MaterialComponent::Operation_BlendTextureLayer},
        {"Tex", &MaterialComponent::Operation_AddReplaceTextureLayer},
        {"TexOffset", &MaterialComponent::Operation_OffsetScaleTextureLayer},
        {"Color", &MaterialComponent::Operation_SetMaterialColor},
    };
}

void MaterialComponent::Apply(const Ptr<Customizer>& customizer, bool isUndo)
{
    if (IsEye())
        return Apply_Old(customizer, isUndo);
    // Marks the composite as out of date until RenderMaterial clears the flag. Eyes have no
    // composite and have returned by now.
    Changed = true;
    isUndo ? UnApply_New(customizer) : Apply_New(customizer);
}

void MaterialComponent::RunItems(const Ptr<Customizer>& customizer, bool isUndo)
{
    SetupDelegates();
    for (const Ptr<Item>& item : customizer->Items()) {
        if (item->MatName != MaterialName)
            continue;
        // The operation's name comes first and the parameter is the fallback; an item unknown to
        // both tables is passed over without a word.
        const CustomizerDelegate operation =
            NewCustomizerDelegates.ValueOr(item->Operation, CustomizerDelegates.ValueOr(item->Parameter));
        // Undoing runs the same items again, so nothing needs to be noted.
        Item unkeptRecord;
        if (operation)
            (this->*operation)(customizer, *item, unkeptRecord, FinalNode(*item), isUndo);
    }
}

void MaterialComponent::Apply_Old(const Ptr<Customizer>& customizer, bool isUndo)
{
    SetupDelegates();
    // Undoing replays the records, newest first. Those of other materials stay for their own components, in order.
    std::vector<Ptr<Item>> work = customizer->Items();
    std::vector<Ptr<Item>> others;
    if (isUndo) {
        // The list is emptied while it is replayed, so that what belongs to other materials can be
        // put back below. Newest first matters when one slot changed twice: going from A to B to C
        // left records of A and B, and replaying B, then A ends at the start.
        const std::vector<Ptr<Item>> records = std::exchange(customizer->UndoItems, {});
        work.assign(records.rbegin(), records.rend());
    }
    for (const Ptr<Item>& entry : work) {
        // A lash colour addressed to the head is handled by the component named eye_lash. The
        // entry is shared with the customizer, so the new name stays for later passes and other
        // components.
        if (entry->MatName == "head_Material" && entry->Target == ".Eyelash_Color")
            entry->MatName = "eye_lash";
        if (entry->MatName != MaterialName) {
            if (isUndo)
                others.push_back(entry);
            continue;
        }
        const CustomizerDelegate operation = CustomizerDelegates.ValueOr(entry->Parameter);
        if (!operation) {
            Log::Info("Unsupported function:{}", entry->Parameter);
            continue;
        }
        const std::string node = FinalNode(*entry);
        if (node.ends_with("_Type"))
            continue;
        // It starts as a copy of the entry, which undoing replays.
        const Ptr<Item> record = New<Item>(*entry);
        (this->*operation)(customizer, *entry, *record, node, isUndo);
        if (!isUndo)
            customizer->UndoItems.push_back(record);
    }
    // Collected newest first, so turned round once more: of records 1 to 4 with 2 and 4 replayed
    // here, 3 and 1 were set aside and go back as 1, 3.
    if (isUndo)
        customizer->UndoItems.assign(others.rbegin(), others.rend());
}

void MaterialComponent::Apply_Color(const Ptr<Customizer>&, const Item& item, Item& record, const std::string& node,
                                    bool isUndo)
{
    // A powder keeps the colours of its own image.
    if (!Strings::Contains(item.Target, "Powder_Color"))
        ApplyColor(GetColorParamNameForNode(node), item, record, isUndo);
}

void MaterialComponent::Apply_Color1(const Ptr<Customizer>&, const Item& item, Item& record, const std::string&,
                                     bool isUndo)
{
    ApplyColor("_Color", item, record, isUndo);
}

void MaterialComponent::Apply_Color2(const Ptr<Customizer>&, const Item& item, Item& record, const std::string&,
                                     bool isUndo)
{
    ApplyColor("_Color2", item, record, isUndo);
}

void MaterialComponent::Apply_Color3(const Ptr<Customizer>&, const Item& item, Item& record, const std::string&,
                                     bool isUndo)
{
    ApplyColor("_Color3", item, record, isUndo);
}

void MaterialComponent::Apply_Filename(const Ptr<Customizer>& customizer, const Item& item, Item& record,
                                       const std::string&, bool isUndo)
{
    // From Apply_Old, an undo passes the saved record as the item and a copy of it as the record,
    // so either holds the former textures.
    isUndo ? UndoFilename(*customizer, item, record) : ApplyFilename(*customizer, item, record);
}

void MaterialComponent::Apply_Opacity(const Ptr<Customizer>&, const Item& item, Item&, const std::string&, bool)
{
    // Maps 0 to 255 onto 0 to 1, so 128 becomes about 0.502.
    if (Material->HasProperty("_ColorModulate"))
        Material->SetFloat("_ColorModulate", item.IntValue / 255.f);
}

void MaterialComponent::Operation_BlendTextureLayer(const Ptr<Customizer>& customizer, const Item& item, Item&,
                                                    const std::string&, bool isUndo)
{
    ChangeLayer(customizer, item, isUndo);
    // With no layer left the composite goes at once; the next rendering puts the base back.
    const Handle<Texture> shown = Material->MainTexture();
    // The name tells a composite from the base texture, which must survive because later
    // renderings start from it.
    if (!Layers.empty() || !shown || !Strings::Contains(shown->Name(), "TattooRendered"))
        return;
    Material->SetMainTexture(nullptr);
    // Forgotten here so that Show or Release does not destroy it a second time.
    if (shown == ClonedTexture)
        ClonedTexture = nullptr;
    DestroyNow(shown);
}

void MaterialComponent::Operation_AddReplaceTextureLayer(const Ptr<Customizer>& customizer, const Item& item,
                                                         Item& record, const std::string& node, bool isUndo)
{
    if (!item.Target.starts_with("diffuse")) {
        if (const CustomizerDelegate operation = CustomizerDelegates.ValueOr(item.Parameter))
            (this->*operation)(customizer, item, record, node, isUndo);
    } else if (Strings::Contains(item.Target, "skinhead_bitmap")) {
        // A head skin takes the place of the base below the layers rather than being drawn over
        // it.
        ChangeAltBase(*customizer, isUndo);
    } else {
        // A diffuse layer is drawn as it lies: its item's tiling, offset and turn are for blend layers alone.
        ChangeLayer(customizer, item, isUndo, false);
    }
}

void MaterialComponent::Operation_OffsetScaleTextureLayer(const Ptr<Customizer>&, const Item&, Item&,
                                                          const std::string&, bool)
{
    Log::Info("Apply Offset and Scale");
}

void MaterialComponent::Operation_SetMaterialColor(const Ptr<Customizer>&, const Item& item, Item&, const std::string&,
                                                   bool)
{
    // Kept for the next RenderMaterial, which tints the base with it; the material itself is not
    // touched yet.
    if (Strings::Contains(item.Target, "Skin_Color"))
        MaterialBaseColor = item.ColorValue;
}

void MaterialComponent::ApplyColor(const std::string& slot, const Item& item, Item& record, bool isUndo)
{
    if (!Material->HasProperty(slot))
        return;
    // In the general form that colour items are written in, to seven significant digits.
    const auto [r, g, b, a] = Material->GetColor(slot);
    // The colour being replaced goes into the record as text, such as 1,0.5,0.25,1, and an undo in
    // Apply_Old reads it back from there through the item.
    record.Value = fmt::format("{:.7G},{:.7G},{:.7G},{:.7G}", r, g, b, a);
    Material->SetColor(slot, isUndo ? Customizer::StringToColor(item.Value) : item.ColorValue);
}

void MaterialComponent::ApplyFilename(const Customizer& customizer, const Item& item, Item& record)
{
    const std::string node = FinalNode(item);
    const std::string slot = GetTextureParamNameForNode(node);
    const Vessa::Imaging::DecodedTextures& images = *customizer.DecompressedTextures;
    // A single image is let through even when its name does not match. With none, or with several
    // and no match, the material and the record stay as they are.
    if (!images.contains(item.Value) && images.size() != 1) {
        VessaDebugTrace::Trace("Unable to find texture?:{0}:{1}", slot, item.Value);
        VessaDebugTrace::Trace("Mat count:{0}", int(images.size()));
        for (const auto& [name, image] : images)
            VessaDebugTrace::Trace("FN:{0}", name);
        return;
    }

    const auto bind = [&](const std::string& property, int surface, const std::string& key) -> Handle<Texture> {
        const Handle<Texture2D> texture =
            VornComponent->CreateTexture(item.Value, &images, TextureWrapMode::Clamp, surface, key);
        if (!texture)
            return {};
        Material->SetTexture(property, texture);
        if (node == "color_con_bitmap") {
            // The picture fills the middle half: a coordinate of 0.25 becomes 0 and 0.75 becomes
            // 1. Outside that, clamping repeats its edge.
            Material->SetTextureScale(property, {2, 2});
            Material->SetTextureOffset(property, {-0.5f, -0.5f});
        }
        return texture;
    };
    if (Material->HasProperty(slot)) {
        // Read before bind replaces it, or the undo would restore the new texture.
        record.UndoTex = Material->GetTexture(slot);
        record.AppliedTex = bind(slot, 0, KeyOf(customizer, item));
    } else {
        VessaDebugTrace::Trace("Unable to find texture param={0} node name={1}", slot, node);
    }
    if (const std::string alphaSlot = MaterialBuilder::GetMaskedPropertyName(slot);
        slot != "_BumpMap" && Material->HasProperty(alphaSlot)) {
        record.UndoTex2 = Material->GetTexture(alphaSlot);
        // The suffix keeps the alpha texture apart from the colour texture of the same item, whose
        // key is otherwise equal.
        record.AppliedTex2 = bind(alphaSlot, 1, KeyOf(customizer, item) + "Alpha");
    }
}

void MaterialComponent::UndoFilename(const Customizer& customizer, const Item& item, const Item& record)
{
    const std::string slot = GetTextureParamNameForNode(FinalNode(item));
    if (Material->HasProperty(slot)) {
        // The former texture goes back first, so the material no longer holds the one that is then
        // removed.
        Material->SetTexture(slot, record.UndoTex);
        VornComponent->RemoveTexture(KeyOf(customizer, record));
    } else {
        VessaDebugTrace::Trace("Unable to find texture param={0} node name={1}", slot, FinalNode(item));
    }

    const std::string alphaSlot = MaterialBuilder::GetMaskedPropertyName(slot);
    if (!Material->HasProperty(alphaSlot))
        return;
    // Without a former alpha the slot is left alone, except after the lash texture of this name,
    // which serves as its own alpha.
    if (record.UndoTex2)
        Material->SetTexture(alphaSlot, record.UndoTex2);
    else if (record.UndoTex && record.UndoTex->Name() == "eyelash1_256")
        Material->SetTexture(alphaSlot, record.UndoTex);
    VornComponent->RemoveTexture(KeyOf(customizer, record) + "Alpha");
}

void MaterialComponent::ChangeLayer(const Ptr<Customizer>& customizer, const Item& item, bool isUndo, bool placed)
{
    // Layers are drawn in the order in which they were added. An undo removes just the first with
    // its key, so a layer added twice has to be undone twice.
    const std::string id = KeyOf(*customizer, item);
    if (!isUndo && !placed)
        return Layers.push_back({customizer, id});
    if (!isUndo)
        return Layers.push_back({customizer, id, item.UVTiling, item.UVOffset, item.UVRotDeg});
    if (const auto layer = std::ranges::find(Layers, id, &BlendLayer::Id); layer != Layers.end())
        Layers.erase(layer);
}

void MaterialComponent::ChangeAltBase(const Customizer& customizer, bool isUndo)
{
    // At most one replacement base is kept at a time. After an undo, or without an image, it stays
    // empty and RenderMaterial falls back to MaterialBaseTexture.
    DestroyNow(AltBaseTexture);
    const auto image = isUndo ? nullptr : FirstImage(customizer);
    AltBaseTexture = image ? CreateClamped(*image, 0) : nullptr;
    if (AltBaseTexture)
        AltBaseTexture->SetName("AltBase");
}

void MaterialComponent::RenderMaterial(bool pingPong)
{
    // Prepared textures serve one rendering only and are destroyed on every way out, the early
    // returns included.
    const ScopeExit prepared([this] { DestroyPreparedLayers(); });
    if (IsEye())
        return;
    if (!MaterialBaseTexture)
        return Log::Info("Base Material is null!!!");
    Changed = false;
    const Handle<TattooRenderer> compositor = TattooRenderer::Find();
    if (!compositor)
        return;
    compositor->ResetRendererMaterial();
    const Handle<Texture> base = AltBaseTexture ? Handle<Texture>(AltBaseTexture) : MaterialBaseTexture;
    // With nothing to blend, the base is shown directly and the material does the tinting; Show
    // also drops the old composite.
    if (Layers.empty())
        return Show(base, MaterialBaseColor);

    // Taken from the original base even when a replacement is drawn. CompositeWidth judges the
    // same way, so that prepared widths match.
    const bool square = MaterialBaseTexture->Width() == MaterialBaseTexture->Height();
    compositor->SetRTQuality(_quality.RTQuality, _quality.RTColorType, square);
    compositor->SetTempTexFormat(_quality.TempFormat);
    compositor->SetUsePingPong(pingPong);
    const std::string owner = GetObject()->Name();
    compositor->PreRenderSetup(owner, false);
    compositor->RenderLayer(
        {.Texture = base, .TextureAlpha = compositor->GetDefaultOpaque(), .Color = MaterialBaseColor});

    // Make-up is shrunk to the width of the composite: it never shows finer than that.
    const int width = compositor->RTTargetWidth();
    for (size_t index = 0; index < Layers.size(); ++index) {
        const BlendLayer& layer = Layers[index];
        const auto image = FirstImage(*layer.Customizer);
        if (!image)
            continue;
        Handle<Texture2D> color, alpha;
        // A prepared picture counts only if it was made for this customizer and this width, since
        // layers and quality may have changed in between. Otherwise it is made now.
        if (index < _preparedLayers.size() && _preparedLayers[index].Customizer == layer.Customizer &&
            _preparedLayers[index].Width == width) {
            // Taken out of the list so that its clean-up does not destroy them again.
            color = std::exchange(_preparedLayers[index].Color, {});
            alpha = std::exchange(_preparedLayers[index].Alpha, {});
        } else {
            color = CreateClamped(*image, 0, width);
            alpha = CreateClamped(*image, 1, width);
        }
        if (color)
            color->SetName(std::to_string(index));
        if (alpha)
            alpha->SetName(std::to_string(index) + "_A");
        compositor->RenderLayer({color, alpha, Color::White, layer.UVTiling, layer.UVOffset, layer.RotDeg});
        DestroyNow(color);
        DestroyNow(alpha);
    }
    const Handle<Texture2D> composite = compositor->GetClonedTexture(_quality.CompressedFinal, owner);
    // White, because the base colour is already drawn in and would otherwise tint twice. The last
    // argument hands the composite over to be destroyed later.
    Show(composite, Color::White, composite);
    compositor->PostRenderTeardown();
}

bool MaterialComponent::PrepareLayer()
{
    // Each call prepares one layer and gives true, so a caller repeats it until false: with two
    // layers, true, true, false.
    if (IsEye() || !MaterialBaseTexture || _preparedLayers.size() >= Layers.size())
        return false;
    // The pictures of the pass go to the driver in these steps, before the composite's first draw: an upload among
    // its draws would have the driver draw what it has queued and wait for that, and the base's mip levels are drawn
    // and waited for level by level.
    if (_preparedLayers.empty())
        (AltBaseTexture ? Handle<Texture>(AltBaseTexture) : MaterialBaseTexture)->Bind(0);
    const BlendLayer& layer = Layers[_preparedLayers.size()];
    // Added even when there is no image, because its position has to match the layer's.
    PreparedLayer& prepared = _preparedLayers.emplace_back(layer.Customizer, CompositeWidth());
    if (const auto image = FirstImage(*layer.Customizer)) {
        prepared.Color = CreateClamped(*image, 0, prepared.Width);
        prepared.Alpha = CreateClamped(*image, 1, prepared.Width);
        for (const Handle<Texture2D>& texture : {prepared.Color, prepared.Alpha})
            if (texture)
                texture->Bind(0);
    }
    return true;
}

int MaterialComponent::CompositeWidth() const
{
    return TattooRenderer::RTTargetWidth(_quality.RTQuality,
                                         MaterialBaseTexture->Width() == MaterialBaseTexture->Height());
}

void MaterialComponent::DestroyPreparedLayers()
{
    for (PreparedLayer& prepared : std::exchange(_preparedLayers, {})) {
        DestroyNow(prepared.Color);
        DestroyNow(prepared.Alpha);
    }
}

void MaterialComponent::Show(Handle<Texture> texture, Color color, Handle<Texture2D> composite)
{
    Material->SetMainTexture(texture);
    Material->SetMainColor(color);
    // The former composite goes only after the material has let go of it. A call without a
    // composite leaves none remembered.
    DestroyNow(std::exchange(ClonedTexture, composite));
}

void MaterialComponent::SetRenderQueueOffset(int offset)
{
    RenderQueue = int(RenderQueueLayer::Transparent) + offset;
    ApplyRenderQueue();
}

void MaterialComponent::ApplyRenderQueue()
{
    Material->SetRenderQueue(RenderQueue);
}

void MaterialComponent::Release()
{
    // MaterialBaseTexture is not made here and so is not destroyed either.
    DestroyPreparedLayers();
    DestroyNow(ClonedTexture);
    DestroyNow(AltBaseTexture);
}

DESCRIBE(MaterialComponent)
{
    Base<Component>();
    FIELDS(MaterialName, VornComponent, Material, MaterialBaseTexture, MaterialBaseColor, RenderQueue);
}
