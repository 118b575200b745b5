#pragma once

#include "data/IEquipableAsset.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"

#include <map>
#include <optional>
#include <variant>

namespace Vessa::CharacterSystem {

/// A model of what a character wears, apart from any scene: every change answers with what a presenter must put on
/// and take off. Assets with the same type and ids count as one.
class EquipableAssetController {
public:
    using Asset = Ptr<IEquipableAsset>;
    using Assets = std::vector<Asset>;
    using Rules = std::vector<Ptr<IAppLibrary3DLayerConflict>>;
    /// A 3D layer's id, or the type of a JSON asset.
    using Layer = std::variant<int, std::string>;
    using Layers = std::vector<Layer>;

    struct AssetChanges {
        Assets AssetsToEquip;
        Assets AssetsNoChange;
        Assets AssetsToRemove;
    };

    /// With rules, they decide what a package conflicts with; without, each asset says so itself.
    explicit EquipableAssetController(const Assets& equippedAssets = {}, Assets primaryDefaultAssets = {},
                                      bool disableConflictLayersCheckAtCreate = false,
                                      std::optional<Rules> layerConflicts = std::nullopt);

    /// What is worn after the last change.
    Assets EquippedAssets;
    /// After each change these go on wherever nothing conflicts, the secondary ones first.
    Assets PrimaryDefaultAssets;
    Assets SecondaryDefaultAssets;
    /// The argument of the last change; of these, only the one of its kind is set.
    std::optional<Assets> LastSetAssets;
    std::optional<Assets> LastAddAssets;
    std::optional<Assets> LastRemoveAssets;
    /// What the last change put on, left on and took off.
    AssetChanges Changes;
    /// Each layer that is taken, with its asset, in the order they were taken.
    OrderedMap<Layer, Asset> LayerAssets;

    /// Starts from nothing; what was worn before is not reported as removed.
    const AssetChanges& SetEquippedAssets(const Assets& assets);
    /// The same, without conflicts or default assets.
    const AssetChanges& ResetEquippedAssets(const Assets& assets);
    const AssetChanges& AddAssets(const Assets& assets);
    const AssetChanges& RemoveAssets(const Assets& assets);

    Asset GetAssetAtLayer(const Layer& layer) const { return LayerAssets.ValueOr(layer); }
    /// Whether all are taken and none is listed twice; and whether all are free.
    bool IsLayerUsed(const Layers& layers) const;
    bool IsLayerAvailable(const Layers& layers) const;
    /// A package's layers are read once for its 3D asset, and served from then on.
    Layers GetAssetLayers(const IEquipableAsset& asset) const;
    Layers GetConflictedLayers(const IEquipableAsset& asset) const;

    /// Writes the state to "equip.txt" in the cache folder, for inspection.
    void Save() const;

private:
    void AddAsset(const Asset& asset);
    void RemoveAsset(Asset asset);
    const AssetChanges& FinalizeChanges();
    void Remember(std::optional<Assets>& last, const Assets& assets);

    std::optional<Rules> _rules;
    mutable std::map<int, Layers> _cachedAssetLayers;
    bool _checksConflicts = true;
};

}
