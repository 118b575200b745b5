/*
 * Holds one product row and presents it as an IDressupObject, so that it can be listed beside
 * poses and expressions. What it is made of is not copied into it: ItemId or PropsId points to the
 * object that supplies tags, thumbnail and files. The remaining methods work out prices and times
 * from the columns, or gather three floats into a vector.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/IDressupObject.h"
#include "data/Rows.h"
#include "engine/math/Vector3.h"

namespace Korrin::Models::DB {

/// Something that the player designs, orders, stocks and sells: an item or, without one, props.
class Product : public Vessa::Data::ActiveRecord<Product>, public IDressupObject {
public:
    static const SQLite::TableMapping& Schema();

    int ProductId = 0;
    int BrandId = 0;
    /// Below 1 for a product made of props.
    int ItemId = 0;
    int CategoryId = 0;
    // Takes over as unlock id when ItemId is below 1.
    int PropsId = 0;
    int ProductBehaviourId = 0;
    std::string Name;
    int FurnitureTypeId = 0;
    std::string FurnitureType;
    int MinVipLevel = 0;
    int UnlockLevel = 0;
    int UnlockQuestId = 0;
    /// Seconds of game time, before the VIP perk.
    int OrderTime = 0;
    int SellPricePerPiece = 0;
    /// The pieces that one order delivers.
    int Quantity = 0;
    int CleanUpCoinGain = 0;
    int CleanUpXpGain = 0;
    int OrderCost = 0;
    int GemOrderCost = 0;
    int OrderXpGain = 0;
    // The divisor in UnitSellOutTimeInSeconds().
    int CustomersPerHour = 0;
    // Stored one axis to a column and joined by Offset(), Rotation() and their close-up
    // counterparts.
    float OffsetX = 0;
    float OffsetY = 0;
    float OffsetZ = 0;
    float RotationX = 0;
    float RotationY = 0;
    float RotationZ = 0;
    float CloseUpOffsetX = 0;
    float CloseUpOffsetY = 0;
    float CloseUpOffsetZ = 0;
    float CloseUpRotationX = 0;
    float CloseUpRotationY = 0;
    float CloseUpRotationZ = 0;
    int BoutiqueId = 0;
    int DesignCost = 0;
    int GemDesignCost = 0;
    bool IsHidden = false;
    bool IsVideoAdsItem = false;
    bool IsNUXEarlyItem = false;
    int QuestEventId = 0;
    /// The day on which it is a daily special; unset when it never is.
    DateTime DailyLimitedDate;
    /// Stored, but never read back.
    DateTime Expiry;

    /// Empty when the game data has no such row.
    Ptr<DB::Item> Item() const;
    Ptr<DB::Props> Props() const;
    // The object that supplies the tags, as an interface, so callers need not know whether it is
    // an item or props.
    Ptr<IAssetTag> GetIAssetTag() const;

    // Time to sell one piece, at one piece a customer: 120 customers an hour give 30 seconds. The
    // division is in floats, so a rate of 0 gives infinity instead of a trap.
    float UnitSellOutTimeInSeconds() const { return 3600.0f / static_cast<float>(CustomersPerHour); }
    int TotalSellPrice() const { return SellPricePerPiece * Quantity; }
    // The clean-up gain counts once per order, not per piece: 20 pieces at 5 coins and a gain of
    // 10 make 110.
    int TotalCoinsGain() const { return CleanUpCoinGain + TotalSellPrice(); }
    Vector3 Offset() const { return {OffsetX, OffsetY, OffsetZ}; }
    Vector3 Rotation() const { return {RotationX, RotationY, RotationZ}; }
    Vector3 CloseUpOffset() const { return {CloseUpOffsetX, CloseUpOffsetY, CloseUpOffsetZ}; }
    Vector3 CloseUpRotation() const { return {CloseUpRotationX, CloseUpRotationY, CloseUpRotationZ}; }
    int GetId() const { return ProductId; }

    // Sorts by the product's own id, whereas poses and expressions sort by their unlock id.
    int GetSortId() const override { return ProductId; }
    int GetUnlockLevel() const override { return UnlockLevel; }
    int GetMinVipLevel() const override { return MinVipLevel; }
    int GetUnlockQuestId() const override { return UnlockQuestId; }
    int GetProductId() const override { return ProductId; }
    int GetItemId() const override { return ItemId; }
    int GetQuestEventId() const override { return QuestEventId; }
    bool IsProduct() const override { return true; }
    bool GetIsHidden() const override { return IsHidden; }
    std::string GetName() const override { return Name; }
    DateTime GetDailyLimitedDate() const override { return DailyLimitedDate; }
    // Must test ItemId just as GetUnlockId() does, since an id has meaning only with its type:
    // ItemId 42 gives Item and 42, while ItemId 0 with PropsId 7 gives Prop and 7.
    UnlockTypeEnum GetUnlockType() const override { return ItemId >= 1 ? UnlockTypeEnum::Item : UnlockTypeEnum::Prop; }
    int GetUnlockId() const override { return ItemId >= 1 ? ItemId : PropsId; }
    std::string GetThumbnail() const override;
    ColorTagIds GetColorTagIds() const override;
    FeatureTagIds GetFeatureTagIds() const override;

protected:
    bool HasFiles() const override;
};

}
