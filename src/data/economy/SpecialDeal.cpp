/*
 * Maps the special_deal table and works out when a seasonal deal runs. The season is stored as
 * text, and the date methods parse it on each call. SeasonalRunAt and RecordIdAt both build on
 * those dates: one finds the run that is on, the other the id for the player's record.
 */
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
        {"repeat_days", &SpecialDeal::RepeatDays},
    };
    static const SQLite::TableMapping Table("special_deal", Columns);
    return Table;
}

std::optional<DateTime> SpecialDeal::SeasonalStartDate() const
{
    return DateTime::TryParseExact(SeasonalStartTimeStr, DateFormat);
}

std::optional<std::pair<DateTime, DateTime>> SpecialDeal::SeasonalDates() const
{
    const auto start = SeasonalStartDate();
    // The end is parsed only after a good start, so an empty end covers a failure of either text.
    const auto end = start ? DateTime::TryParseExact(SeasonalEndTimeStr, DateFormat) : std::nullopt;
    if (!end)
        return std::nullopt;
    return std::pair(*start, *end);
}

std::optional<Occurrence> SpecialDeal::SeasonalRunAt(const std::vector<Ptr<SpecialDeal>>& deals, DateTime now) const
{
    const auto dates = SeasonalDates();
    if (!dates)
        return std::nullopt;
    const auto run = OccurrenceAt(dates->first, dates->second, RepeatDays, now);
    // A deal that runs once returns here, so the loop below can hold back repeating deals alone.
    if (!run || RepeatDays <= 0)
        return run;
    // One-time deals of the same DealType take precedence, with both their end dates included.
    // This deal may be in the list itself: its RepeatDays is above 0, so it is passed over, as are
    // null entries.
    for (const auto& other : deals)
        if (other && other->RepeatDays <= 0 && other->DealType == DealType)
            if (const auto once = other->SeasonalDates(); once && once->first <= now && now <= once->second)
                return std::nullopt;
    return run;
}

int SpecialDeal::RecordIdAt(DateTime now) const
{
    // Dates are read only for a repeating deal, which also keeps the division below from dividing
    // by 0.
    const auto dates = RepeatDays > 0 ? SeasonalDates() : std::nullopt;
    if (!dates || now < dates->first)
        return SpecialDealId;
    // Whole periods since the first start. With RepeatDays 30, day 10 gives run 0 and day 45 gives
    // run 1. Run 1 keeps its number until day 60, even if its offer has ended by then.
    const int64_t run = (now - dates->first).Ticks() / (RepeatDays * TimeSpan::TicksPerDay);
    // Where RunId yields no id, the record stays under the deal's own.
    return RunId(SpecialDealId, run).value_or(SpecialDealId);
}

}
