/*
 * Maps the you_customization table, where a look's item, price and unlock conditions lie side by
 * side in one row.
 */
#include "data/catalogue/YouCustomization.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& YouCustomization::Schema()
{
    using enum SQLite::ColumnFlags;
    // Flags combine with |, as for brand_id, which is indexed and yet not read back. Code that
    // loads a row must not rely on Expiry or BrandId, as they do not bring back what was stored.
    static const std::vector<SQLite::Column> Columns{
        {"you_customization_id", &YouCustomization::YouCustomizationId, PrimaryKey},
        {"item_id", &YouCustomization::ItemId, Indexed},
        {"min_vip_level", &YouCustomization::MinVipLevel},
        {"unlock_level", &YouCustomization::UnlockLevel},
        {"coin_cost", &YouCustomization::CoinCost},
        {"gem_cost", &YouCustomization::GemCost},
        {"name", &YouCustomization::Name},
        {"is_hidden", &YouCustomization::IsHidden},
        {"is_video_ads_item", &YouCustomization::IsVideoAdsItem},
        {"tattoo_ui_label", &YouCustomization::TattooUILabel},
        {"unlock_quest_id", &YouCustomization::UnlockQuestId, Indexed},
        {"quest_event_id", &YouCustomization::QuestEventId},
        {"daily_limited_date", &YouCustomization::DailyLimitedDate},
        {"expiry", &YouCustomization::Expiry, NeverRead},
        {"brand_id", &YouCustomization::BrandId, Indexed | NeverRead},
    };
    static const SQLite::TableMapping Table("you_customization", Columns);
    return Table;
}

}
