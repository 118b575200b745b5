/*
 * Keeps the daily sales figures and the records drawn from them. Each day has two entries under
 * keys made from its date: a running total, and a table that splits income by boutique.
 * SaveTodayGainInPreferences and SaveBoutiqueIncome add to them separately, and neither updates
 * the other's entry. GetLast7DaysEarn reads the totals back by day offset, where 0 is today and -1
 * yesterday, and also saves the monthly and all-time records and announces a new best day, so
 * calling it has effects beyond its result.
 */
#include "world/FurnitureService.h"

#include "controller/GameController.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "player/UserDataService.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/platform/QoxaGooglePlayGameServices.h"

namespace Korrin::Services {
namespace {

/// The income charts change with each sale, so they live in the save and reach it in the sale's own commit. A value
/// that an older game kept in the preferences counts until the save holds its own.
class SavedCharts {
public:
    std::string GetString(const std::string& key) const
    {
        // The player's save is used as soon as its service exists; before that the preferences
        // answer directly. SetString makes the same choice, so that a value is read from where it
        // was written.
        const auto player = UserDataService::Instance();
        return player ? player->GetSavedSetting(key, key) : UserConfigService::Instance()->GetString(key);
    }

    void SetString(const std::string& key, const std::string& value) const
    {
        if (const auto player = UserDataService::Instance())
            player->SetSavedSetting(key, key, value);
        else
            UserConfigService::Instance()->SetString(key, value);
    }

    // Text that is not a number reads as 0, so a day without sales needs no entry of its own.
    int GetInt(const std::string& key) const { return TryParseInt(GetString(key)).value_or(0); }
    void SetInt(const std::string& key, int value) const { SetString(key, std::to_string(value)); }

    Json GetHashtable(const std::string& key) const
    {
        // A missing entry, broken JSON and JSON that is not a table all come back as an empty
        // table, so callers can go through the members without a check.
        const auto stored = Json::TryParse(GetString(key));
        return stored && stored->IsTable() ? *stored : Json::Table({});
    }

    void SetHashtable(const std::string& key, const Json& table) const { SetString(key, table.Serialize()); }
};

const SavedCharts& Config()
{
    static const SavedCharts charts;
    return charts;
}

// The month comes first, then the day and the year. The text is part of the storage keys and is
// also kept as the date of a record, so a changed format would lose the stored days and make old
// record dates look different.
std::string DateKey(DateTime date)
{
    return fmt::format("{}_{}_{}", date.Month(), date.Day(), date.Year());
}

std::string DayTotalKey(DateTime date)
{
    return "user_sell_earn_" + DateKey(date);
}

std::string DaySplitKey(DateTime date)
{
    return "user_sell_earn_boutique_" + DateKey(date);
}

// Takes a coin count stored either as a number or as text. The text has to start with a number,
// since std::stoi throws otherwise.
int ReadInt(const Json& value)
{
    return value.IsText() ? std::stoi(value.ToString()) : value.AsInt();
}

FurnitureService::BoutiqueCoins ReadSplit(const Json& stored)
{
    FurnitureService::BoutiqueCoins split;
    // JSON member names are text, so the boutique id is turned back into the number that
    // SaveBoutiqueIncome wrote out.
    for (const auto& member : stored.Members())
        split[std::stoi(member.Key)] = ReadInt(member.Value);
    return split;
}

struct Best {
    int Total = 0;
    int Offset = 0;
};

/// Among equal totals the latest day wins.
Best BestOf(int firstOffset)
{
    Best best;
    for (int offset = firstOffset; offset <= 0; ++offset)
        if (const int total = Config().GetInt(DayTotalKey(Clock::Now().AddDays(offset))); total >= best.Total)
            best = {total, offset};
    return best;
}

}

// Adds the gain to what the day already holds; with 40 stored, a gain of 15 saves 55, and 55
// rather than 15 goes to the leaderboard.
void FurnitureService::SaveTodayGainInPreferences(int gain)
{
    const std::string key = DayTotalKey(Clock::Now());
    const int total = Config().GetInt(key) + gain;
    Config().SetInt(key, total);
    // The first sale sets the record date, and GetLast7DaysEarn announces a new best day only if
    // there was a date before. With 10 sold on the first day and 20 on the second, the second can
    // then count as a new best.
    if (Config().GetString(UserConfigKey::user_sell_earn_monthly_date).empty())
        Config().SetString(UserConfigKey::user_sell_earn_monthly_date, DateKey(Clock::Now()));
    // The day's sales so far, on the platform's leaderboard; dropped while the player is signed out.
    if (const auto game = GameController::Instance(); game && game->QoxaGooglePlayGameServices)
        game->QoxaGooglePlayGameServices->SubmitDailySalesHighScores(total);
}

FurnitureService::BoutiqueCoins FurnitureService::SaveBoutiqueIncome(DateTime date, const BoutiqueCoins& boutiqueSales)
{
    // Saving replaces the day's whole table, so the stored split is read first and added to. A
    // stored 30 for boutique 1, with new sales of 20 there and 5 in boutique 2, becomes 50 and 5.
    BoutiqueCoins split = GetBoutiqueIncome(date);
    for (const auto& [boutique, coins] : boutiqueSales)
        split[boutique] += coins;
    Json table = Json::Table({});
    for (const auto& [boutique, coins] : split)
        table.Set(std::to_string(boutique), coins);
    Config().SetHashtable(DaySplitKey(date), table);
    return split;
}

FurnitureService::BoutiqueCoins FurnitureService::GetBoutiqueIncome(DateTime date)
{
    return ReadSplit(Config().GetHashtable(DaySplitKey(date)));
}

// Sums the split by boutique, not the running total that GetDayGain reads.
int FurnitureService::GetTotalBoutiqueIncome(DateTime date)
{
    int total = 0;
    for (const auto& [boutique, coins] : GetBoutiqueIncome(date))
        total += coins;
    return total;
}

int FurnitureService::GetTodayGainInPreferences()
{
    return GetDayGain(Clock::Now());
}

int FurnitureService::GetDayGain(DateTime date)
{
    return Config().GetInt(DayTotalKey(date));
}

// Returns the saved record without working it out again; GetLast7DaysEarn brings it up to date.
int FurnitureService::GetBestMonthlySales()
{
    return Config().GetInt(UserConfigKey::user_sell_earn_monthly_max);
}

// Fills the chart of seven days and finds the best day of the last 7 and of the last 30, today
// included in both, then updates the saved records.
FurnitureService::WeekEarnings FurnitureService::GetLast7DaysEarn()
{
    WeekEarnings earnings;
    for (int offset = -6; offset <= 0; ++offset)
        earnings.Days[offset] = Config().GetInt(DayTotalKey(Clock::Now().AddDays(offset)));
    const Best week = BestOf(-6);
    const Best month = BestOf(-29);
    earnings.MaxWeeklyDay = week.Offset;
    earnings.MaxMonthlyDay = month.Offset;

    const int storedBest = Config().GetInt(UserConfigKey::user_sell_earn_monthly_max);
    const int storedDay = Config().GetInt(UserConfigKey::user_sell_earn_monthly_day);
    bool storedStillThere = false;
    for (int offset = -29; offset <= 0; ++offset)
        storedStillThere |= Config().GetInt(DayTotalKey(Clock::Now().AddDays(offset))) == storedBest;
    if (!(month.Total < storedBest && storedDay >= -29 && storedDay <= -1 && storedStillThere)) {
        Config().SetInt(UserConfigKey::user_sell_earn_monthly_max, month.Total);
        Config().SetInt(UserConfigKey::user_sell_earn_monthly_day, month.Offset);
        const std::string date = DateKey(Clock::Now().AddDays(month.Offset));
        const std::string stored = Config().GetString(UserConfigKey::user_sell_earn_monthly_date);
        // The new date is saved before anyone is told, so a second call with the same totals finds
        // the dates equal and does not announce the day again.
        if (date != stored) {
            Config().SetString(UserConfigKey::user_sell_earn_monthly_date, date);
            // A month without sales or a first ever date sets the record quietly; there was no
            // earlier best day to move on from.
            if (month.Total != 0 && !stored.empty()) {
                earnings.BeatMonthlyNewDay = true;
                if (const auto game = GameController::Instance(); game && game->QuestService())
                    game->QuestService()->BestSalesRecord();
                EventController::Instance()->BestSalesRecord();
            }
        }
    }

    // A week below the all-time record ends here, with the history fields of the result left as
    // they were created. An equal total goes on, so a later day that ties the record takes over
    // its date.
    if (week.Total < Config().GetInt(UserConfigKey::user_sell_earn_history_max))
        return earnings;
    earnings.MaxHistoryDay = week.Offset;
    Config().SetInt(UserConfigKey::user_sell_earn_history_max, week.Total);
    const std::string date = DateKey(Clock::Now().AddDays(week.Offset));
    const std::string stored = Config().GetString(UserConfigKey::user_sell_earn_history_date);
    if (date != stored) {
        Config().SetString(UserConfigKey::user_sell_earn_history_date, date);
        // As with the month, the first date ever stored does not count as beating a record.
        earnings.BeatHistoryNewDay = !stored.empty();
    }
    return earnings;
}

}
