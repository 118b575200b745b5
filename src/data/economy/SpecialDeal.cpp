#include "data/economy/SpecialDeal.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& SpecialDeal::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"special_deal_id", &SpecialDeal::SpecialDealId, PrimaryKey},
        {"deal_name", &SpecialDeal::DealName},
        {"deal_type", &SpecialDeal::DealType},
        {"sku", &SpecialDeal::Sku},
        {"min_bundle_level", &SpecialDeal::MinBundleLevel},
        {"trigger_quest_id", &SpecialDeal::TriggerQuestId},
        {"seasonal_start_time_str", &SpecialDeal::SeasonalStartTimeStr},
        {"seasonal_end_time_str", &SpecialDeal::SeasonalEndTimeStr},
        {"seasonal_min_level", &SpecialDeal::SeasonalMinLevel},
        {"variable_t", &SpecialDeal::VariableT},
        {"variable_p", &SpecialDeal::VariableP},
        {"variable_n", &SpecialDeal::VariableN},
        {"variable_m", &SpecialDeal::VariableM},
        {"coin_gain", &SpecialDeal::CoinGain},
        {"gem_gain", &SpecialDeal::GemGain},
        {"USD_cost", &SpecialDeal::USDCost},
        {"vip_point", &SpecialDeal::VipPoint},
        {"chic_choice_id", &SpecialDeal::ChicChoiceId},
    };
    static const SQLite::TableMapping Table("special_deal", Columns);
    return Table;
}

}
