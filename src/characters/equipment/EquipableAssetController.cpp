/*
 * Keeps the set of equipped assets free of layer conflicts and works out what a caller has to put
 * on, take off or leave. Setting, adding and removing start with empty Changes, handle one asset
 * at a time through AddAsset and RemoveAsset, and close with FinalizeChanges, which fills free
 * layers with defaults and rebuilds EquippedAssets. LayerAssets maps each occupied layer to its
 * asset and is what the conflict checks consult. The returned reference is to Changes itself, so
 * the next such call overwrites it.
 */
#include "characters/equipment/EquipableAssetController.h"

#include "foundation/io/StoragePath.h"
#include "runtime/Collections.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Json.h"
#include "runtime/io/File.h"

namespace Vessa::CharacterSystem {

namespace {

using Asset = EquipableAssetController::Asset;
using Assets = EquipableAssetController::Assets;

// Two objects with the same type and ids count as one asset; the comparisons through Holds and
// DistinctWithout rest on this, not on the pointer.
auto Identity(const Asset& asset)
{
    return std::tuple(asset->GetAssetType(), asset->GetAppLibrary3DAssetId(), asset->GetAppLibraryJsonAssetId());
}

bool Holds(const Assets& assets, const Asset& asset)
{
    return std::ranges::find(assets, Identity(asset), Identity) != assets.end();
}

Assets DistinctWithout(const Assets& assets, const Assets& excluded)
{
    return Filter(Distinct(assets, Identity), [&](const Asset& asset) { return !Holds(excluded, asset); });
}

std::string Label(const Asset& asset)
{
    return fmt::format("{}#{}", asset->GetAssetType(),
                       asset->IsVornAsset() ? asset->GetAppLibrary3DAssetId() : asset->GetAppLibraryJsonAssetId());
}

Json Labels(const Assets& assets)
{
    Json list = Json::List();
    for (const Asset& asset : assets)
        list.Add(Label(asset));
    return list;
}

}

EquipableAssetController::EquipableAssetController(const Assets& equippedAssets, Assets primaryDefaultAssets,
                                                   bool disableConflictLayersCheckAtCreate,
                                                   std::optional<Rules> layerConflicts)
    : PrimaryDefaultAssets(std::move(primaryDefaultAssets)), _rules(std::move(layerConflicts))
{
    // Runs after the defaults and rules have been initialised, since the checked path reads both.
    disableConflictLayersCheckAtCreate ? ResetEquippedAssets(equippedAssets) : SetEquippedAssets(equippedAssets);
}

const EquipableAssetController::AssetChanges& EquipableAssetController::SetEquippedAssets(const Assets& assets)
{
    // Copied first: if the argument were EquippedAssets itself, the clear below would empty it.
    const Assets wanted = assets;
    // With the former state gone, AssetsNoChange comes out empty and an asset worn before is
    // listed as one to equip again.
    EquippedAssets.clear();
    LayerAssets.clear();
    AddAssets(wanted);
    Remember(LastSetAssets, wanted);
    return Changes;
}

void EquipableAssetController::Remember(std::optional<Assets>& last, const Assets& assets)
{
    // At most one of the three lists is set, the one of the latest call. `last` refers to one of
    // them, so it is filled after the reset, and `assets` must not be one of them.
    LastSetAssets = LastAddAssets = LastRemoveAssets = std::nullopt;
    last = assets;
}

const EquipableAssetController::AssetChanges& EquipableAssetController::ResetEquippedAssets(const Assets& assets)
{
    // Without the checks, assets may share a layer, where the later one takes the entry in
    // LayerAssets while both stay equipped. FinalizeChanges adds no defaults either. The guard
    // turns the checks on again even when an exception leaves the call.
    _checksConflicts = false;
    const ScopeExit restore([&] { _checksConflicts = true; });
    return SetEquippedAssets(assets);
}

const EquipableAssetController::AssetChanges& EquipableAssetController::AddAssets(const Assets& assets)
{
    // Copied because the argument may be a list inside Changes, which the next line empties.
    const Assets added = assets;
    Changes = {};
    for (const Asset& asset : added)
        AddAsset(asset);
    FinalizeChanges();
    Remember(LastAddAssets, added);
    return Changes;
}

const EquipableAssetController::AssetChanges& EquipableAssetController::RemoveAssets(const Assets& assets)
{
    const Assets removed = assets;
    Changes = {};
    // Null entries and assets that occupy no layer are passed over, so they do not show up in
    // AssetsToRemove.
    for (const Asset& asset : removed)
        if (asset && Holds(LayerAssets.Values(), asset))
            RemoveAsset(asset);
    FinalizeChanges();
    Remember(LastRemoveAssets, removed);
    return Changes;
}

void EquipableAssetController::AddAsset(const Asset& asset)
{
    if (!asset || !(asset->IsVornAsset() || asset->IsJsonAsset()) || Holds(LayerAssets.Values(), asset))
        return;
    if (_checksConflicts) {
        // Every occupant is found before any goes: taking one off frees its layers, and a layer that a reset let two
        // assets share would then hide the other.
        Assets occupants;
        for (const Layer& layer : GetConflictedLayers(*asset))
            if (const Asset occupant = GetAssetAtLayer(layer);
                occupant && Identity(occupant) != Identity(asset) && !Contains(occupants, occupant))
                occupants.push_back(occupant);
        for (const Asset& occupant : occupants)
            RemoveAsset(occupant);
    }
    // Entered only after the occupants have gone, as RemoveAsset erases by layer and would take a
    // new entry with it.
    for (const Layer& layer : GetAssetLayers(*asset))
        LayerAssets.insert_or_assign(layer, asset);
    Changes.AssetsToEquip.push_back(asset);
}

// Taken by value, so the asset outlives the erased map entries even if the caller's reference
// pointed into them.
void EquipableAssetController::RemoveAsset(Asset asset)
{
    if (Holds(Changes.AssetsToRemove, asset))
        return;
    for (const Layer& layer : GetAssetLayers(*asset))
        LayerAssets.erase(layer);
    Changes.AssetsToRemove.push_back(asset);
}

const EquipableAssetController::AssetChanges& EquipableAssetController::FinalizeChanges()
{
    // Secondary defaults come first, and primary ones get only what is still free. A default taken
    // off in this same round is not put back.
    for (const Assets* defaults : {&SecondaryDefaultAssets, &PrimaryDefaultAssets})
        for (const Asset& asset : *defaults)
            if (_checksConflicts && !Holds(Changes.AssetsToRemove, asset) &&
                IsLayerAvailable(GetConflictedLayers(*asset)))
                AddAsset(asset);
    // Wearing A and B and adding a C that conflicts with A gives C to equip, A to remove and B
    // unchanged, so B and C are equipped. An asset added and displaced within one call drops out
    // of the list to equip here. AssetsNoChange has to be read from the old EquippedAssets before
    // that is replaced.
    Changes.AssetsToEquip = DistinctWithout(Changes.AssetsToEquip, Changes.AssetsToRemove);
    Changes.AssetsNoChange = DistinctWithout(EquippedAssets, Changes.AssetsToRemove);
    EquippedAssets = Changes.AssetsNoChange;
    Append(EquippedAssets, DistinctWithout(Changes.AssetsToEquip, Changes.AssetsNoChange));
    return Changes;
}

// True when all the given layers are occupied, found by counting the occupied ones among them: for
// 1 and 2 with only 1 taken, the count is 1 against 2. Each layer must be listed once, and an
// empty list gives true.
bool EquipableAssetController::IsLayerUsed(const Layers& layers) const
{
    return std::ranges::count_if(LayerAssets.Keys(), [&](const Layer& used) { return Contains(layers, used); }) ==
           std::ssize(layers);
}

// Not the opposite of IsLayerUsed: when only some of the layers are taken, both answer false.
bool EquipableAssetController::IsLayerAvailable(const Layers& layers) const
{
    return std::ranges::none_of(layers, [&](const Layer& layer) { return LayerAssets.contains(layer); });
}

EquipableAssetController::Layers EquipableAssetController::GetAssetLayers(const IEquipableAsset& asset) const
{
    // The JSON type is the one layer of such an asset, and also the one it conflicts with, so a
    // second asset of the same type displaces the first.
    if (asset.IsJsonAsset())
        return {asset.GetJsonType()};
    // Layers are asked for once per 3D asset id and then served from the cache; a later change in
    // what the asset reports is not noticed.
    const auto [cached, isNew] = _cachedAssetLayers.try_emplace(asset.GetAppLibrary3DAssetId());
    if (isNew)
        Append(cached->second, asset.GetConflictLayerIds());
    return cached->second;
}

EquipableAssetController::Layers EquipableAssetController::GetConflictedLayers(const IEquipableAsset& asset) const
{
    if (asset.IsJsonAsset())
        return GetAssetLayers(asset);
    Layers layers;
    // Given rules replace the asset's own list altogether, even when there are none in them.
    if (!_rules) {
        Append(layers, asset.GetConflictedLayerIds());
        return layers;
    }
    for (const Layer& own : GetAssetLayers(asset))
        for (const Ptr<IAppLibrary3DLayerConflict>& rule : *_rules)
            if (own == Layer(rule->GetAppLibrary3DLayer1Id()))
                layers.push_back(rule->GetAppLibrary3DLayer2Id());
    return Distinct(layers);
}

void EquipableAssetController::Save() const
{
    Json occupants = Json::Table();
    // An asset that covers several layers appears under each of them with the same label. The
    // visit is needed because a layer key can hold different types.
    for (const auto& [layer, asset] : LayerAssets)
        occupants.Set(std::visit([](const auto& key) { return fmt::format("{}", key); }, layer), Label(asset));
    const Json changes = Json::Table({{"to_equip", Labels(Changes.AssetsToEquip)},
                                      {"no_change", Labels(Changes.AssetsNoChange)},
                                      {"to_remove", Labels(Changes.AssetsToRemove)}});
    const Json state = Json::Table({{"changes", changes},
                                    {"equipped", Labels(EquippedAssets)},
                                    {"layerasset", occupants},
                                    {"cachedlayer", Json::Table()}});
    File::WriteAllText(IO::StoragePath::Instance()->GetCachePath("equip.txt"), state.Serialize());
}

}
