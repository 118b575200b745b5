/*
 * Maps the vip_level_config table to VIPLevelConfig, a row for a VIP level with its requirements
 * and perks.
 */
#include "data/economy/VIPLevelConfig.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& VIPLevelConfig::Schema()
{
    using enum SQLite::ColumnFlags;
    // vip_level is the key, while vip_level_config_id is an ordinary column despite its name, so a
    // lookup by key takes the level. Some fields are not named quite like their columns:
    // gacha_pick fills ExtraGachaPick and quest_reward_xp fills QuestReward_XP. The pairs here are
    // what joins them, so a field can be renamed without touching the column text.
    static const std::vector<SQLite::Column> Columns{
        {"vip_level", &VIPLevelConfig::VipLevel, PrimaryKey},
        {"require_points", &VIPLevelConfig::RequirePoints},
        {"display_name", &VIPLevelConfig::DisplayName},
        {"faster_order_time", &VIPLevelConfig::FasterOrderTime},
        {"iap_currency_bought", &VIPLevelConfig::IAPCurrencyBought},
        {"cleanup_bonus", &VIPLevelConfig::CleanupBonus},
        {"design_price", &VIPLevelConfig::DesignPrice},
        {"rack_table_capacity_prices", &VIPLevelConfig::RackTableCapacityPrices},
        {"look_item_prices", &VIPLevelConfig::LookItemPrices},
        {"sold_bonus", &VIPLevelConfig::SoldBonus},
        {"quest_reward_xp", &VIPLevelConfig::QuestReward_XP},
        {"tile_wall_prices", &VIPLevelConfig::TileWallPrices},
        {"furniture_prices", &VIPLevelConfig::FurniturePrices},
        {"user_extra_max_keys", &VIPLevelConfig::UserExtraMaxKeys},
        {"unlocked", &VIPLevelConfig::Unlocked},
        {"bundle_name", &VIPLevelConfig::BundleName},
        {"bundle_level", &VIPLevelConfig::BundleLevel},
        {"vip_level_config_id", &VIPLevelConfig::VipLevelConfigId},
        {"gacha_pick", &VIPLevelConfig::ExtraGachaPick},
        {"faster_assist", &VIPLevelConfig::FasterAssist},
        {"more_assist", &VIPLevelConfig::MoreAssist},
    };
    // Columns is a static declared first, so it is built before Table and outlives it.
    static const SQLite::TableMapping Table("vip_level_config", Columns);
    return Table;
}

}
