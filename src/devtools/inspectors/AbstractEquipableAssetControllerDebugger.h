#pragma once

#include "characters/equipment/EquipableAssetController.h"
#include "devtools/gui/DevScriptlet.h"

#include <optional>

namespace Vessa::CharacterSystem::Debug {

using Controller = EquipableAssetController;

/// Placed beside a character, mirrors its equipment controller every frame into lines of text: what is worn, the
/// defaults, the pending change, the last calls and which asset sits on which layer, so that a developer can watch
/// them in its window. A component for one kind of asset derives from it.
class AbstractEquipableAssetControllerDebugger : public DevScriptlet {
public:
    using Assets = Controller::Assets;
    using Lines = std::vector<std::string>;

    std::shared_ptr<const Controller> EquipableAssetController;
    Lines DefaultAssets;
    Lines SecondaryDefaultAssets;
    Lines LastSetAssets;
    Lines LastAddAssets;
    Lines LastRemoveAssets;
    Lines EquippedAssets;
    Lines AssetsToRemove;
    Lines AssetsToEquip;
    Lines AssetsNoChange;
    Lines LayersAndAssets;

    /// Refills the fields; without a controller they keep what they held.
    void Refresh();

    /// "3DAsset#ID (TYPE) [CONFLICTS -> CONFLICTED]", the 3D id, or the JSON id when that is 0.
    virtual std::string AssetToString(const IEquipableAsset& asset) const;
    virtual Lines ToStringArray(const Assets* assets) const;
    virtual Lines ToStringArray(const std::optional<Assets>& assets) const
    {
        return ToStringArray(assets ? &*assets : nullptr);
    }
    /// "LAYER -> ASSET", one line a layer.
    virtual Lines LayerToStringArray(const OrderedMap<Controller::Layer, Controller::Asset>* layers) const;

    void HandleDebugGUI() override;
    /// Its window shows from the start.
    std::vector<DevGuiMethod> DevGuiMethods() override;

protected:
    AbstractEquipableAssetControllerDebugger() = default;
    void OnFrame() override { Refresh(); }
};

}
