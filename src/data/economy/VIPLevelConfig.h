#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A VIP level and its perks. The doubles are percentages.
class VIPLevelConfig : public Vessa::Data::ActiveRecord<VIPLevelConfig> {
public:
    static const SQLite::TableMapping& Schema();

    int VipLevel = 0;
    /// The points at which a player moves on from this level.
    int RequirePoints = 0;
    std::string DisplayName;
    double FasterOrderTime = 0;
    double IAPCurrencyBought = 0;
    double CleanupBonus = 0;
    double DesignPrice = 0;
    double RackTableCapacityPrices = 0;
    double LookItemPrices = 0;
    double SoldBonus = 0;
    double QuestReward_XP = 0;
    double TileWallPrices = 0;
    double FurniturePrices = 0;
    int UserExtraMaxKeys = 0;
    /// Whether the level can be reached at all.
    bool Unlocked = false;
    std::string BundleName;
    int BundleLevel = 0;
    int VipLevelConfigId = 0;
    int ExtraGachaPick = 0;
    double FasterAssist = 0;
    double MoreAssist = 0;

    std::string ImagePath() const { return fmt::format("Vip/{}.jpg", VipLevel); }
    std::string BGPath() const { return "Images/2x/" + ImagePath(); }
};

}
