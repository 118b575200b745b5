#pragma once

#include "data/Rows.h"
#include "runtime/Object.h"
#include "runtime/Ptr.h"

#include <functional>
#include <vector>

/// What happened on the dress-up screen to a staff member or a mannequin, for the messenger. An id of 0 means none.
struct DressupViewMessage {
    enum class DressupViewMessageType {
        StaffSelected,
        StaffEquipAsset,
        StaffUnequipAsset,
        MannequinSelected,
        MannequinEquipAsset,
        MannequinUnequipAsset
    };
    using ConflictedAssets = std::function<void(const std::vector<Ptr<DB::Product>>&)>;

    /// Who published it.
    WeakPtr<Object> Sender;
    DressupViewMessageType Type = DressupViewMessageType::StaffSelected;
    int UserCharacterId = 0;
    int MannequinId = 0;
    /// The item put on or taken off.
    int AssetId = 0;
    /// For a staff member's new item: told the products that it takes the place of.
    ConflictedAssets ConflictedAssetsCallback;

    static DressupViewMessage StaffEquipAssetMessage(const Ptr<Object>& sender, int userCharacterId, int assetId,
                                                     ConflictedAssets conflictedAssetsCallback)
    {
        return {.Sender = sender,
                .Type = DressupViewMessageType::StaffEquipAsset,
                .UserCharacterId = userCharacterId,
                .AssetId = assetId,
                .ConflictedAssetsCallback = std::move(conflictedAssetsCallback)};
    }
    static DressupViewMessage StaffUnequipAssetMessage(const Ptr<Object>& sender, int characterId, int assetId)
    {
        return {.Sender = sender,
                .Type = DressupViewMessageType::StaffUnequipAsset,
                .UserCharacterId = characterId,
                .AssetId = assetId};
    }
    static DressupViewMessage MannequinSelectedMessage(const Ptr<Object>& sender, int mannequinId)
    {
        return {.Sender = sender, .Type = DressupViewMessageType::MannequinSelected, .MannequinId = mannequinId};
    }
    static DressupViewMessage MannequinEquipAssetMessage(const Ptr<Object>& sender, int mannequinId, int assetId)
    {
        return {.Sender = sender,
                .Type = DressupViewMessageType::MannequinEquipAsset,
                .MannequinId = mannequinId,
                .AssetId = assetId};
    }
    static DressupViewMessage MannequinUnequipAssetMessage(const Ptr<Object>& sender, int mannequinId, int assetId)
    {
        return {.Sender = sender,
                .Type = DressupViewMessageType::MannequinUnequipAsset,
                .MannequinId = mannequinId,
                .AssetId = assetId};
    }
};
