#pragma once

#include "data/ActiveRecord.h"
#include "data/IDressupObject.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A look (make-up, tattoo, face or body item) that only the player's own avatar wears.
class YouCustomization : public Vessa::Data::ActiveRecord<YouCustomization>, public IDressupObject {
public:
    static const SQLite::TableMapping& Schema();

    int YouCustomizationId = 0;
    int ItemId = 0;
    int MinVipLevel = 0;
    int UnlockLevel = 0;
    int CoinCost = 0;
    int GemCost = 0;
    std::string Name;
    bool IsHidden = false;
    bool IsVideoAdsItem = false;
    /// Looks with the same label are shown as a group.
    std::string TattooUILabel;
    int UnlockQuestId = 0;
    int QuestEventId = 0;
    DateTime DailyLimitedDate;
    /// Stored, but never read back.
    DateTime Expiry;
    /// Stored, but never read back.
    int BrandId = 0;

    Ptr<DB::Item> Item() const { return FindItem(); }

    int GetSortId() const override { return YouCustomizationId; }
    int GetUnlockLevel() const override { return UnlockLevel; }
    int GetMinVipLevel() const override { return MinVipLevel; }
    int GetUnlockQuestId() const override { return UnlockQuestId; }
    int GetItemId() const override { return ItemId; }
    int GetQuestEventId() const override { return QuestEventId; }
    std::string GetName() const override { return Name; }
    DateTime GetDailyLimitedDate() const override { return DailyLimitedDate; }
    bool GetIsHidden() const override { return IsHidden; }
    bool RequiresPurchaseInDressup() const override { return GemCost > 0 || CoinCost > 0 || IsVideoAdsItem; }
};

}
