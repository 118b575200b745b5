/*
 * Names the settings of the game data and gives the row type that holds them. A row is a pair of
 * texts: Key names the setting and Value carries its content. GeneralConfigType gives code a
 * checked way to name a key, and DESCRIBE_ENUM supplies the names that tie an enumerator to the
 * text in the table.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Enum.h"

namespace Korrin::Models::DB {

/// The keys. The table holds them by name.
enum class GeneralConfigType {
    // Since the table goes by name, the position of an enumerator does not matter to stored rows,
    // but its spelling does: renaming one cuts it off from the rows that hold the old name.
    ShowSocialButtonLevel,
    SocialCreateClubLevel,
    SocialJoinClubLevel,
    SocialCreateClubGemRequire,
    ShowMapButtonLevel,
    ShowContestButtonLevel,
    FirstQuestId,
    CustomerFeedbackQuestId,
    ManufacturerFloorTileId,
    ManufacturerWallpaperId,
    UnlockLevelExpandBoutique,
    MysteryBoxUnlockLevel,
    MysteryBoxGemToRefreshTimePeriod,
    UnlockLevelDailySpecial,
    // Apart from VIP_MSG_UserKeyBonus, the names of the VIP_MSG group follow the perk fields of
    // VIPLevelConfig, such as FasterOrderTime or SoldBonus.
    VIP_MSG_FasterOrderTime,
    VIP_MSG_IAP_CurrencyBought,
    VIP_MSG_CleanupBonus,
    VIP_MSG_DesignPrice,
    VIP_MSG_RackTableCapacityPrices,
    VIP_MSG_LookItemPrices,
    VIP_MSG_SoldBonus,
    VIP_MSG_QuestReward_XP,
    VIP_MSG_TileWallPrices,
    VIP_MSG_FurniturePrices,
    VIP_MSG_UserExtraMaxKeys,
    VIP_MSG_UserKeyBonus,
    VIP_MSG_ExtraGacha,
    VIP_MSG_FasterAssist,
    VIP_MSG_MoreAssist,
    app_db_version,
    LastRequestJoinClubTime,
    MysteryBoxFirstPickItem,
    MysteryBoxGemsPerTicket,
    MysteryBoxPickPerPeriodBase,
    MysteryBoxExtraForWeekend,
    MysteryBoxRefreshPeriod,
    MysteryBoxFirstPickGems,
    VideoRequestMinSecond,
    VideoRequestMaxSecond,
    VideoRequestPaidUserMinCount,
    VideoRequestPaidUserMaxCount,
    VideoRequestFreeUserMinCount,
    VideoRequestFreeUserMaxCount,
    VideoRequestOpenDialogCode,
    VideoRequestCloseDialogCode,
    VideoRequestLevel,
    VIdeoRequestGemReward,
    UnlockQuestPin,
    UnlockQuestThisCity,
    UnlockWatchVideo,
    InitialBundleLevel,
    DailyLimitedCycleStart,
    DailyLimitedCycleDays
};
// Repeats the enumerators in their order of declaration. A new key has to be added both here and
// in the enum.
DESCRIBE_ENUM(GeneralConfigType, ShowSocialButtonLevel, SocialCreateClubLevel, SocialJoinClubLevel,
              SocialCreateClubGemRequire, ShowMapButtonLevel, ShowContestButtonLevel, FirstQuestId,
              CustomerFeedbackQuestId, ManufacturerFloorTileId, ManufacturerWallpaperId, UnlockLevelExpandBoutique,
              MysteryBoxUnlockLevel, MysteryBoxGemToRefreshTimePeriod, UnlockLevelDailySpecial, VIP_MSG_FasterOrderTime,
              VIP_MSG_IAP_CurrencyBought, VIP_MSG_CleanupBonus, VIP_MSG_DesignPrice, VIP_MSG_RackTableCapacityPrices,
              VIP_MSG_LookItemPrices, VIP_MSG_SoldBonus, VIP_MSG_QuestReward_XP, VIP_MSG_TileWallPrices,
              VIP_MSG_FurniturePrices, VIP_MSG_UserExtraMaxKeys, VIP_MSG_UserKeyBonus, VIP_MSG_ExtraGacha,
              VIP_MSG_FasterAssist, VIP_MSG_MoreAssist, app_db_version, LastRequestJoinClubTime,
              MysteryBoxFirstPickItem, MysteryBoxGemsPerTicket, MysteryBoxPickPerPeriodBase, MysteryBoxExtraForWeekend,
              MysteryBoxRefreshPeriod, MysteryBoxFirstPickGems, VideoRequestMinSecond, VideoRequestMaxSecond,
              VideoRequestPaidUserMinCount, VideoRequestPaidUserMaxCount, VideoRequestFreeUserMinCount,
              VideoRequestFreeUserMaxCount, VideoRequestOpenDialogCode, VideoRequestCloseDialogCode, VideoRequestLevel,
              VIdeoRequestGemReward, UnlockQuestPin, UnlockQuestThisCity, UnlockWatchVideo, InitialBundleLevel,
              DailyLimitedCycleStart, DailyLimitedCycleDays)

/// A setting of the game data.
class GeneralConfig : public Vessa::Data::ActiveRecord<GeneralConfig> {
public:
    static const SQLite::TableMapping& Schema();

    int GeneralConfigId = 0;
    std::string Key;
    // Text whatever the setting means, so a number such as a level has to be converted by the code
    // that reads it.
    std::string Value;
};

}
