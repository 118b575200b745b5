/*
 * Puts catalogue items on a character and takes them off, with _equipList as the record of what is
 * worn. An item with a cosmetic part changes the character's materials through a customizer; other
 * Vorn assets are spawned as a root component and attached. Equipping and unequipping return the
 * parts whose materials need a refresh, so a caller can gather them over many items and refresh
 * once. An item whose package is not there yet stays listed without its component or customizer,
 * and PackageArrived puts it on later. JSON colours and face shapes are applied by the reload
 * methods, not by EquipItem.
 */
#include "characters/equipment/EquipmentController.h"

#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornRootComponent.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/materials/MaterialCustomizer.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "device/Device.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "services/platform/SystemInfo.h"

using namespace Vessa::Vorn;

namespace Korrin::Services {

namespace {

/// It counts as a part of the head, but is never put on.
constexpr int UnwearableCategory = 13;
constexpr int SkinCategory = 16;
constexpr int LensCategory = 14, EyelashCategory = 43;
constexpr int LimbTattooCategory = 47;
constexpr int HeadCategories[] = {13, 14, 18, 37, 38, 39, 40, 41, 42, 43, 44};
constexpr int BodyCategories[] = {35, 46};
// GetCosmeticPart looks a limb tattoo's conflict layers up in these two lists to tell upper from
// lower limbs.
constexpr int UpperLimbsTattooConflictIds[] = {105, 110, 112, 114, 115, 116, 117, 122, 123,
                                               126, 127, 128, 129, 130, 133, 62,  63};
constexpr int LowerLimbsTattooConflictIds[] = {113, 120, 124, 125, 65, 64, 1};

/// The regions of the body that a skin item's customizer names.
CosmeticPart PartsNamedBy(const MaterialCustomizer& customizer)
{
    // Names must match exactly: items named for LowerLimbs and body give both flags, and any other
    // name adds nothing.
    CosmeticPart parts = CosmeticPart::None;
    for (const Ptr<MaterialCustomItem>& item : customizer.Items())
        for (const CosmeticPart region : {CosmeticPart::LowerLimbs, CosmeticPart::UpperLimbs, CosmeticPart::body})
            if (item->MatName == EnumName(region))
                parts |= region;
    return parts;
}

/// What a change of a skin item reports: the regions its customizer names, or else those of its category.
CosmeticPart OrElse(CosmeticPart named, CosmeticPart category)
{
    return named != CosmeticPart::None ? named : category;
}

/// A number, or a text that holds one.
float NumberOf(const Json& value)
{
    return value.IsNumber() ? value.AsFloat() : ParseFloat(value.ToString());
}

}

void EquipmentController::SetQuality(EquipmentQualityEnum quality)
{
    using enum EquipmentQualityEnum;
    // The quality always changes, but the preset only for these four values; any other keeps the
    // preset in use.
    _quality = quality;
    if (quality == DRESSUP || quality == BOUTIQUE || quality == DIALOG || quality == NONE)
        _preset = PresetFor(quality);
}

EquipmentController::QualityStruct EquipmentController::PresetFor(EquipmentQualityEnum quality)
{
    using namespace ShaderBinaryBlend;
    using enum EquipmentQualityEnum;
    // iOS devices take truer colours, and bigger boutique composites unless memory is short.
    const bool isIos = Device::IsIos;
    // BOUTIQUE and NONE keep this size, 128 on iOS and 64 elsewhere. The memory check concerns
    // DIALOG alone: an iOS device that reports 1024 or less gets 256, all others 512.
    Quality size = isIos ? Quality::R128 : Quality::R64;
    if (quality == DRESSUP)
        size = Quality::R512;
    else if (quality == DIALOG)
        size = isIos && Vessa::SystemInfo::SystemMemorySize() <= 1024 ? Quality::R256 : Quality::R512;
    QualityStruct preset{{.CompressedFinal = true,
                          .RTQuality = size,
                          .RTColorType = isIos ? Colorbits::ARGB : Colorbits::RGB565,
                          .TempFormat = TextureFormat::RGB565}};
    // EquipAsset hands these two limits to the package service; the other qualities leave them at
    // their defaults.
    if (quality == BOUTIQUE) {
        preset.MaxTextureResolution = isIos ? AssetVornService::BoutiqueAvatarEquipmentFashionIOS
                                            : AssetVornService::BoutiqueAvatarEquipmentFashion;
        preset.MaxMipLevel = 6;
    }
    return preset;
}

// Tells which part of the character's materials an item changes. None has a second meaning for the
// callers: the item is no cosmetic, so a Vorn asset is spawned instead of applied as a customizer.
CosmeticPart EquipmentController::GetCosmeticPart(const DB::Item& item)
{
    if (Contains(HeadCategories, item.CategoryId))
        return CosmeticPart::Head;
    if (item.CategoryId == SkinCategory)
        return CosmeticPart::All;
    if (item.CategoryId != LimbTattooCategory)
        return Contains(BodyCategories, item.CategoryId) ? CosmeticPart::FullBody : CosmeticPart::None;
    // The first layer found in either list decides: layers 7, 113, 105 give LowerLimbs, because 7
    // is in neither list and 113 comes before 105. With no match the tattoo counts for the full
    // body.
    for (const int layer : item.GetConflictLayerIds()) {
        if (Contains(UpperLimbsTattooConflictIds, layer))
            return CosmeticPart::UpperLimbs;
        if (Contains(LowerLimbsTattooConflictIds, layer))
            return CosmeticPart::LowerLimbs;
    }
    return CosmeticPart::FullBody;
}

CosmeticPart EquipmentController::EquipItem(const Ptr<DB::Item>& item)
{
    // An item that is already on reports None, so listing it twice causes no second spawn or
    // refresh.
    if (item->CategoryId == UnwearableCategory || IsEquipped(item))
        return CosmeticPart::None;
    // Subscribed once, at the first item put on while there is a package service.
    if (!_arrivals && AssetVornService)
        _arrivals =
            AssetVornService->PackageArrived.Subscribe(this, [this](const std::string& path) { PackageArrived(path); });
    // Listed before anything is loaded, because PackageArrived searches this list for items that
    // still wait for their package.
    const Ptr<Equipment> equipment = _equipList.Add(item, New<Equipment>(Equipment{item}));
    const CosmeticPart part = GetCosmeticPart(*item);
    if (!item->IsVornAsset())
        return part;
    // A skin item whose customizer names only UpperLimbs reports UpperLimbs; one that names no
    // region, or could not be applied yet, reports All from its category.
    if (part != CosmeticPart::None)
        return OrElse(EquipCosmetics_Old(*equipment), part);
    // The event is raised even if nothing could be spawned yet, so a listener has to check
    // VornRootComponent.
    EquipAsset(equipment);
    EquippedAsset.Raise(equipment);
    return CosmeticPart::None;
}

CosmeticPart EquipmentController::UnequipItem(const Ptr<DB::Item>& item)
{
    const Ptr<Equipment> equipment = _equipList.ValueOr(item);
    if (!equipment)
        return CosmeticPart::None;
    // The local pointer keeps the Equipment alive for the clean-up below after its entry is gone.
    _equipList.erase(equipment->Item);
    const CosmeticPart part = GetCosmeticPart(*item);
    if (!item->IsVornAsset())
        return part;
    if (part != CosmeticPart::None)
        return OrElse(UnequipCosmetics_Old(*equipment), part);
    UnequipAsset(equipment);
    UnequippedAsset.Raise(equipment);
    return CosmeticPart::None;
}

CosmeticPart EquipmentController::EquipCosmetics_Old(Equipment& equipment)
{
    // None here can mean that nothing was applied or that the customizer names no region;
    // equipment.MaterialCustomizer tells which.
    if (!CharacterComponent)
        return CosmeticPart::None;
    const Ptr<VornBundle> bundle =
        AssetVornService->GetTextureVorn(equipment.Item->VornFileName(), AssetVornService::DownloadMissingFile);
    if (!bundle->MaterialCustomizer || bundle->MaterialCustomizer->IsEmpty())
        return CosmeticPart::None;
    // The item keeps its own clone, and UnequipCosmetics_Old later passes that same object to the
    // character to undo it.
    equipment.MaterialCustomizer = bundle->MaterialCustomizer->Clone();
    equipment.MaterialCustomizer->DecompressedTextures = bundle->DecompressedTextures;
    CharacterComponent->ApplyMaterialCustomizer(equipment.MaterialCustomizer);
    return PartsNamedBy(*equipment.MaterialCustomizer);
}

CosmeticPart EquipmentController::UnequipCosmetics_Old(Equipment& equipment)
{
    if (!CharacterComponent || !equipment.MaterialCustomizer)
        return CosmeticPart::None;
    // Clearing the field marks the cosmetic as not applied, so a second call does nothing.
    const Ptr<MaterialCustomizer> applied = std::exchange(equipment.MaterialCustomizer, nullptr);
    CharacterComponent->UnapplyMaterialCustomizer(applied);
    return PartsNamedBy(*applied);
}

void EquipmentController::EquipCosmetics_New(const Ptr<Equipment>& equipment)
{
    // Listed even if the bundle turns out to have no customizer. Nothing is applied to the
    // character here; the Equipment just takes the textures.
    _appliedCosmetics.push_back(equipment);
    const Ptr<VornBundle> bundle =
        AssetVornService->GetTextureVorn(equipment->Item->VornFileName(), AssetVornService::DownloadMissingFile);
    if (!bundle->MaterialCustomizer || bundle->MaterialCustomizer->IsEmpty()) {
        Log::Info("No material customizers?");
        return;
    }
    equipment->DecompressedTextures = bundle->DecompressedTextures;
    if (bundle->DecompressedTextures && bundle->DecompressedTextures->empty())
        Log::Info("No texture!!!");
}

void EquipmentController::UnequipCosmetics_New(const Ptr<Equipment>& equipment)
{
    std::erase(_appliedCosmetics, equipment);
}

ItemList EquipmentController::GetEquippedCosmeticsItems() const
{
    return Mapped(_appliedCosmetics, [](const Ptr<Equipment>& equipment) { return equipment->Item; });
}

bool EquipmentController::IsNonFacicalCosmetics(const DB::Item& item)
{
    return item.CategoryId == LensCategory || item.CategoryId == EyelashCategory;
}

void EquipmentController::EquipAsset(const Ptr<Equipment>& equipment)
{
    if (!CharacterComponent)
        return;
    const std::string path = equipment->Item->VornFileName();
    const auto onError = AssetVornService::DownloadMissingFile;
    // Boutique assets have their own spawn and despawn calls, and UnequipAsset picks by the
    // quality at that moment. The quality must therefore not move into or out of BOUTIQUE while an
    // asset is on.
    const auto root =
        _quality == EquipmentQualityEnum::BOUTIQUE
            ? AssetVornService->SpawnAssetBoutique(path, onError, _preset.MaxMipLevel, _preset.MaxTextureResolution)
            : AssetVornService->SpawnAsset(path, onError, _preset.MaxMipLevel, _preset.MaxTextureResolution);
    // A null VornRootComponent is what marks the item as still waiting in PackageArrived.
    if (!root)
        return;
    equipment->VornRootComponent = root;
    // The two queues add up: 10 on the item and 3 on the material give an offset of 13.
    for (const Handle<MaterialComponent>& material : root->MaterialComponents)
        material->SetRenderQueueOffset(equipment->Item->RenderQueue + material->RenderQueue);
    CharacterComponent->Apply(root);
    root->GetObject()->SetActive(true);
}

void EquipmentController::UnequipAsset(const Ptr<Equipment>& equipment)
{
    if (!CharacterComponent || !equipment->VornRootComponent)
        return;
    // The order matters: the clips leave the player and the root leaves the character before the
    // service takes the object back.
    RemoveAssetAnimation(*equipment);
    CharacterComponent->Unapply(equipment->VornRootComponent);
    if (_quality == EquipmentQualityEnum::BOUTIQUE)
        AssetVornService->DespawnAssetBoutique(equipment->VornRootComponent);
    else
        AssetVornService->DespawnAsset(equipment->VornRootComponent);
}

// Puts on the listed items that waited for this package. Those that already have their customizer
// or root component are passed over, so a repeated arrival changes nothing.
void EquipmentController::PackageArrived(const std::string& path)
{
    CosmeticPart parts = CosmeticPart::None;
    std::vector<Ptr<Equipment>> worn;
    for (const auto& [item, equipment] : _equipList) {
        if (!item->IsVornAsset() || item->VornFileName() != path)
            continue;
        if (const CosmeticPart part = GetCosmeticPart(*item); part != CosmeticPart::None) {
            if (equipment->MaterialCustomizer)
                continue;
            const CosmeticPart named = EquipCosmetics_Old(*equipment);
            // The customizer shows whether anything was applied, since EquipCosmetics_Old also
            // returns None for one that names no region; such an item reports its category's part.
            if (equipment->MaterialCustomizer)
                parts |= OrElse(named, part);
        } else if (!equipment->VornRootComponent) {
            EquipAsset(equipment);
            if (equipment->VornRootComponent)
                worn.push_back(equipment);
        }
    }
    if (worn.empty() && parts == CosmeticPart::None)
        return;
    Log::Info("{} puts on what waited for {}", GetObject()->Name(), path);
    if (!worn.empty()) {
        AdjustHeelHeight();
        // Any item with clips means that animations have been started, so the newcomers join in;
        // otherwise they wait for PlayAssetAnimations.
        const bool isPlaying =
            std::ranges::any_of(_equipList, [](const auto& entry) { return !entry.second->Clips.empty(); });
        if (isPlaying)
            for (const Ptr<Equipment>& equipment : worn)
                PlayAssetAnimation(*equipment);
    }
    RefreshMaterials(parts);
}

CosmeticPart EquipmentController::EquipAllItems(const ItemList& items, bool refreshAllMaterials)
{
    CosmeticPart result = CosmeticPart::None;
    // RunToEnd finishes the routine before this returns, so the callback may write to the local
    // result. Items still to be downloaded are not part of it.
    EquipAllItemsSlowAsync(items, refreshAllMaterials, [&](CosmeticPart parts) { result = parts; }).RunToEnd();
    return result;
}

// The arguments are taken by value because the routine can run on after its caller has returned.
Routine EquipmentController::EquipAllItemsSlowAsync(ItemList items, bool refreshAllMaterials,
                                                    std::function<void(CosmeticPart)> done)
{
    CosmeticPart parts = CosmeticPart::None;
    try {
        if (GameController) {
            // What is on the device goes on, an item a step; the rest is put on once it has been downloaded.
            const auto bundles = GameController->QoxaBundleUpdateService;
            ItemList present;
            // Without an update service every item counts as present.
            const bool complete = !bundles || bundles->ItemsDownloaded(items, present);
            for (const Ptr<DB::Item>& item : bundles ? present : items) {
                parts |= EquipItem(item);
                co_yield Nothing{};
            }
            // The whole list is requested; anything already put on above is skipped by EquipItem.
            if (!complete)
                bundles->DownloadItems(
                    items, Weak(this, [this](const ItemList& downloaded) { EquipAllItemsFast(downloaded, false); }));
        } else {
            for (const Ptr<DB::Item>& item : items)
                parts |= EquipItem(item);
        }
        // One refresh covers the parts of all items put on so far.
        RefreshedIf(refreshAllMaterials, parts);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // Also reached after an exception, with the parts gathered until then, so a waiting caller
    // still hears back.
    if (done)
        done(parts);
}

// Puts everything on in one go, without asking whether it is on the device.
CosmeticPart EquipmentController::EquipAllItemsFast(const ItemList& items, bool refreshAllMaterials)
{
    CosmeticPart parts = CosmeticPart::None;
    for (const Ptr<DB::Item>& item : items)
        parts |= EquipItem(item);
    return RefreshedIf(refreshAllMaterials, parts);
}

CosmeticPart EquipmentController::UnequipItems(const ItemList& items, bool refreshAllMaterials)
{
    CosmeticPart parts = CosmeticPart::None;
    for (const Ptr<DB::Item>& item : items)
        parts |= UnequipItem(item);
    return RefreshedIf(refreshAllMaterials, parts);
}

void EquipmentController::SyncItems(const ItemList& items)
{
    // With A and B worn and B and C wanted, A comes off, then C goes on, and B is not touched.
    // Taking off first keeps old and new items from being worn together.
    UnequipItems(Filter(GetEquippedItems(), [&](const Ptr<DB::Item>& worn) { return !Contains(items, worn); }), true);
    EquipAllItems(Filter(items, [&](const Ptr<DB::Item>& item) { return !IsEquipped(item); }), true);
}

CosmeticPart EquipmentController::RefreshedIf(bool refresh, CosmeticPart parts)
{
    // The parts are returned either way, so a caller that passed false can refresh them later.
    if (refresh && parts != CosmeticPart::None)
        RefreshMaterials(parts);
    return parts;
}

void EquipmentController::RefreshMaterials(CosmeticPart part)
{
    if (CharacterComponent)
        CharacterComponent->RefreshMaterial(part, _preset.Rendering);
}

Routine EquipmentController::RefreshMaterialsInSteps(CosmeticPart part)
{
    return CharacterComponent::RefreshMaterialInSteps(CharacterComponent, part, _preset.Rendering);
}

void EquipmentController::ReloadJsonItems(CosmeticPart part, bool refresh)
{
    // Passing true skips a face shape whose id was the last one applied this way.
    ApplyJsonItems(Filter(GetEquippedItems(), [](const Ptr<DB::Item>& item) { return item->IsJsonAsset(); }), true);
    if (refresh)
        RefreshMaterials(part);
}

// Applies the item whether or not it is worn, and a face shape even if it was the last one
// applied.
void EquipmentController::ReloadJsonItem(const Ptr<DB::Item>& item)
{
    if (!item->IsJsonAsset())
        return;
    ApplyJsonItems({item}, false);
    RefreshAllMaterials();
}

void EquipmentController::ApplyJsonItems(const ItemList& items, bool onceForAShape)
{
    if (!CharacterComponent)
        return;
    // All colours are gathered in one customizer, while each face shape is applied as it is met.
    const auto colors = New<MaterialCustomizer>();
    colors->AssetId = "MaterialCustomizer for " + CharacterComponent->Name();
    for (const Ptr<DB::Item>& item : items) {
        if (item->JsonType == JsonType::FaceShape)
            ApplyFaceShape(*item, onceForAShape);
        else
            CombineJson(*item, *colors);
    }
    // Without any readable colour the earlier ones stay on the character.
    if (colors->IsEmpty())
        return;
    // Colours are never undone, only replaced, so the character need not remember the earlier ones.
    std::erase(CharacterComponent->MaterialCustomizers, std::exchange(_colors, colors));
    CharacterComponent->ApplyMaterialCustomizer(colors);
}

void EquipmentController::ApplyFaceShape(const DB::Item& item, bool once)
{
    if (once && item.ItemId == _lastAppliedFaceShapeId)
        return;
    const Json data = Json::Parse(item.JsonData);
    CaseBlindMap<float> sliders;
    // Keys differ by more than case or they are the same slider, where the later value wins. The
    // number 0.5 and the text "0.5" read alike.
    for (const Json::Member& member : data.Members())
        sliders[member.Key] = NumberOf(member.Value);
    CharacterComponent->ApplyFaceShape(sliders);
    // Stored after the shape is applied, so one that failed to parse is tried again next time.
    if (once)
        _lastAppliedFaceShapeId = item.ItemId;
}

void EquipmentController::CombineJson(const DB::Item& item, MaterialCustomizer& customizer)
{
    if (!MaterialCustomizer::IsColorType(item.JsonType))
        return;
    // A colour that cannot be read is left out; a face shape that cannot be read is the caller's to hear of.
    try {
        // Values r 1, g "0.5" and b 0 give the colour (1, 0.5, 0). If one cannot be read, neither
        // the customizer nor SkinColor changes.
        const Json data = Json::Parse(item.JsonData);
        const Color color{NumberOf(data.At("r")), NumberOf(data.At("g")), NumberOf(data.At("b"))};
        customizer.AddColor(item.JsonType, color);
        if (item.JsonType == JsonType::SkinColor)
            SkinColor = color;
    } catch (const std::exception& error) {
        Log::Warning("itemId: {}", item.ItemId);
        Log::Error("{}", FullText(error));
    }
}

void EquipmentController::Release()
{
    // The clips are copies made by PlayAssetAnimation and owned by their Equipment, so they have
    // to be destroyed here.
    for (const auto& [item, equipment] : _equipList)
        std::ranges::for_each(equipment->Clips, DestroyNow);
}

}

DESCRIBE(Korrin::Services::EquipmentController)
{
    Base<Component>();
}
