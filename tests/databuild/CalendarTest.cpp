#include "SheetsTest.h"

#include "data/contests/Contest.h"
#include "data/economy/SpecialDeal.h"
#include "features/events/EndlessTreasure.h"
#include "features/events/EndlessTreasureService.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassRecords.h"
#include "features/seasonpass/SeasonPassService.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/formats/TypedJson.h"

#include <set>

using namespace Taliko::EndlessTreasureEvent;
using SeasonPass::SeasonPassController;
using SeasonPass::SeasonsData;

namespace {

/// The shipped sheets, built once, read as the game reads them on dates far from the ones they were written for.
class Calendar : public SheetsTest {
protected:
    template <class T> T Read(const std::string& path) const
    {
        return TypedJson::Deserialize<T>(File::ReadAllText(Folder / path));
    }
    std::vector<Ptr<EndlessTreasure>> Treasures() const
    {
        return Read<std::vector<Ptr<EndlessTreasure>>>(std::string("server/files/EndlessTreasure/1/") +
                                                       EndlessTreasure::JsonName);
    }
    std::vector<Ptr<EndlessTreasureContent>> TreasureContents() const
    {
        return Read<std::vector<Ptr<EndlessTreasureContent>>>(std::string("server/files/EndlessTreasure/1/") +
                                                              EndlessTreasureContent::JsonName);
    }
    template <class T> std::vector<Ptr<T>> Season() const
    {
        return Read<std::vector<Ptr<T>>>(std::string("server/files/SeasonPass/1/") + T::JsonName);
    }
};

/// Days of the first span, of the span the scripts play, and far past both.
const std::vector<DateTime> Dates{DateTime(2027, 1, 15, 10), DateTime(2027, 12, 31, 23), DateTime(2028, 6, 1, 0),
                                  DateTime(2029, 3, 14, 10), DateTime(2030, 5, 17, 10),  DateTime(2033, 8, 20, 15),
                                  DateTime(2041, 2, 10, 12), DateTime(2041, 11, 30, 23), DateTime(2077, 7, 4, 6),
                                  DateTime(2099, 12, 31, 23)};

}

TEST_F(Calendar, EveryDateHasATreasureWithAChainAndEachRunItsOwnProgress)
{
    ASSERT_TRUE(Run());
    std::set<int> withContents;
    for (const auto& content : TreasureContents())
        withContents.insert(content->EndlessTreasureId);
    std::map<std::string, DateTime> keys;
    for (const DateTime& date : Dates) {
        const auto running = EndlessTreasureService::RunningOn(Treasures(), date);
        ASSERT_FALSE(running.empty()) << date.ToString();
        for (const auto& treasure : running) {
            EXPECT_TRUE(withContents.contains(treasure->EndlessTreasureId)) << date.ToString();
            EXPECT_LE(treasure->StartTime, date);
            EXPECT_GE(treasure->EndTime, date);
            const auto [kept, fresh] = keys.try_emplace(treasure->ProgressKey(), treasure->StartTime);
            EXPECT_TRUE(fresh || kept->second == treasure->StartTime)
                << treasure->ProgressKey() << " is the key of two runs, on " << date.ToString();
        }
    }
    // The dates the sheets were written for keep the keys that progress was saved under.
    EXPECT_EQ(EndlessTreasureService::RunningOn(Treasures(), Dates[0]).at(0)->ProgressKey(), "EndlessTreasure_2");
    const auto spring = EndlessTreasureService::RunningOn(Treasures(), DateTime(2030, 5, 17, 10));
    ASSERT_EQ(spring.size(), 1U) << "a treasure that comes back waits while one of the sheets' own dates is on";
    EXPECT_EQ(spring[0]->ProgressKey(), "EndlessTreasure_1");
    EXPECT_GE(keys.size(), 8U);
}

TEST_F(Calendar, EveryDateHasASeasonWithItsRewardsAndEachRunItsOwnRecord)
{
    ASSERT_TRUE(Run());
    std::map<int, int> rewards;
    for (const auto& reward : Season<SeasonPass::SeasonRewardData>())
        ++rewards[reward->seasonID];
    const auto seasons = Season<SeasonsData>();
    std::map<std::string, DateTime> keys;
    for (const DateTime& date : Dates) {
        const auto season = SeasonPassController::SeasonOn(seasons, date);
        ASSERT_TRUE(season) << date.ToString();
        EXPECT_GT(rewards[season->seasonID], 0) << date.ToString();
        EXPECT_LE(season->startTime, date);
        EXPECT_GE(season->endTime, date);
        SeasonPass::SeasonPassService record;
        record.SeasonId = season->seasonID;
        record.Occurrence = season->Occurrence;
        const auto [kept, fresh] = keys.try_emplace(record.PreferenceKey(), season->startTime);
        EXPECT_TRUE(fresh || kept->second == season->startTime)
            << record.PreferenceKey() << " is the key of two runs, on " << date.ToString();
    }
    EXPECT_EQ(keys.size(), Dates.size()) << "no two of the dates fall in one run";
    // The seasons follow each other without a gap, and the sheets' own dates keep their seasons and records.
    for (DateTime day(2027, 1, 1); day < DateTime(2033, 1, 1); day = day.AddHours(12))
        ASSERT_TRUE(SeasonPassController::SeasonOn(seasons, day)) << day.ToString();
    const auto first = SeasonPassController::SeasonOn(seasons, Dates[0]);
    EXPECT_EQ(first->seasonID, 3);
    EXPECT_EQ(first->Occurrence, 0);
    const auto spring = SeasonPassController::SeasonOn(seasons, DateTime(2030, 5, 17, 10));
    EXPECT_EQ(spring->seasonID, 1) << "a season that comes back waits while one of the sheets' own dates is on";
}

// Every day of the daily calendar's cycle has a dress of its own, so that every day of every later run has one.
TEST_F(Calendar, EveryDateHasADailyDressFromTheCycleOfTheSheets)
{
    ASSERT_TRUE(Run());
    const DateTime start = DateTime::Parse(Select("value from general_config where key = 'DailyLimitedCycleStart'"));
    const int days = std::stoi(Select("value from general_config where key = 'DailyLimitedCycleDays'"));
    EXPECT_EQ(days % 7, 0) << "each dress keeps its weekday";
    std::set<DateTime> dated;
    CsvReader products(File::ReadAllText(SheetPath("Product")));
    while (products.Next())
        if (const auto day = products.Text("DailyLimitedTime").OrEmpty(); !day.empty())
            dated.insert(DateTime::Parse(day).Date());
    for (int day = 0; day < days; ++day)
        EXPECT_TRUE(dated.contains(start.AddDays(day))) << start.AddDays(day).ToString();
    for (const DateTime& date : Dates) {
        const int place = static_cast<int>((date.Date() - start).Ticks() / TimeSpan::TicksPerDay % days);
        EXPECT_TRUE(dated.contains(start.AddDays(place))) << date.ToString();
    }
}

// The week from every date has a contest of each kind open to entries (the one-day contest is on Mondays), a row of
// the sheets or a run of one that comes back, as the game and its server lay them out; no run's id is the id of a row
// or of another run.
TEST_F(Calendar, EveryDateHasAContestOfEachKindUnderAnIdOfItsOwn)
{
    ASSERT_TRUE(Run());
    const auto rows = Database().Table<DB::Contest>().ToList();
    std::vector<DatedRow> calendar;
    std::set<int> rowIds;
    for (const auto& row : rows) {
        calendar.push_back(row->Dated());
        rowIds.insert(row->ContestId);
        EXPECT_LT(row->ContestId, RunIdStep);
    }
    const std::vector<std::string> kinds{"sn_fashion", "sn_boutique", "sn_makeup",
                                         "sn_daily",   "sn_client",   "sn_multiplex"};
    std::map<int, std::pair<int64_t, int64_t>> seen;
    constexpr int64_t Week = 7 * 86'400;
    for (const DateTime& date : Dates) {
        const auto now = static_cast<int64_t>(date.ToUnixSeconds());
        std::vector<Ptr<DB::Contest>> open;
        for (const auto& row : rows)
            if (row->StartTimestamp < now + Week && now < row->EndTimestamp)
                open.push_back(row);
        for (const DatedRun& run : RunsMeeting(calendar, now - Week, now + Week)) {
            const auto row = *std::ranges::find(rows, run.RowId, &DB::Contest::ContestId);
            const auto contest = DB::Contest::RunOf(*row, run);
            EXPECT_FALSE(rowIds.contains(run.Id)) << run.Id;
            EXPECT_EQ(contest->RowId(), row->ContestId);
            EXPECT_EQ(contest->ActualContestId(), row->ActualContestId()) << "a run has its row's pictures";
            EXPECT_EQ(contest->EndTime - contest->StartTime, row->EndTime - row->StartTime);
            // The server finds a run by its id alone, with the same dates.
            const auto found = RunWithId(calendar, run.Id);
            ASSERT_TRUE(found) << run.Id;
            EXPECT_EQ(found->Start, run.Start);
            const auto [kept, fresh] = seen.try_emplace(run.Id, run.Start, run.End);
            EXPECT_TRUE(fresh || kept->second == std::pair(run.Start, run.End)) << run.Id << " names two runs";
            if (contest->StartTimestamp < now + Week && now < contest->EndTimestamp)
                open.push_back(contest);
        }
        for (const std::string& kind : kinds)
            EXPECT_TRUE(std::ranges::any_of(open, [&](const auto& contest) { return contest->ContestType == kind; }))
                << kind << " on " << date.ToString();
    }
    EXPECT_GE(seen.size(), 30U);
    // The span the scripts play has the sheets' own contests alone, open or voting, with nothing that comes back
    // from three weeks before to three weeks after.
    const auto may = static_cast<int64_t>(DateTime(2030, 5, 17).ToUnixSeconds());
    EXPECT_THAT(RunsMeeting(calendar, may - 14 * 86'400, may + 14 * 86'400), testing::IsEmpty());
    // The first runs follow the sheets' last week of 2027 on the same weekdays, each a week long.
    const auto fashion = RunWithId(calendar, 31313 + RunIdStep);
    ASSERT_TRUE(fashion);
    EXPECT_EQ(DateTime::FromUnixSeconds(static_cast<double>(fashion->Start)), DateTime(2028, 1, 3));
    EXPECT_FALSE(RunWithId(calendar, 31312 + RunIdStep)) << "a row that runs once has no runs";
    EXPECT_FALSE(RunId(31313, 30'000)) << "no id past the largest int";
}

// Every date has a seasonal deal on, and each run of the deal that comes back keeps the player's record (bought, seen,
// its countdown) under an id of its own, the deal's own id on the sheet's dates.
TEST_F(Calendar, EveryDateHasASeasonalDealAndEachRunItsOwnRecord)
{
    ASSERT_TRUE(Run());
    const auto deals = Database().Table<DB::SpecialDeal>().ToList();
    std::set<int> dealIds;
    for (const auto& deal : deals)
        dealIds.insert(deal->SpecialDealId);
    std::map<int, DateTime> records;
    for (const DateTime& date : Dates) {
        std::vector<Ptr<DB::SpecialDeal>> on;
        for (const auto& deal : deals)
            if (deal->DealType == "seasonal_deal" && deal->SeasonalRunAt(deals, date))
                on.push_back(deal);
        ASSERT_EQ(on.size(), 1U) << date.ToString();
        const auto run = on[0]->SeasonalRunAt(deals, date);
        EXPECT_LE(run->Start, date);
        EXPECT_GE(run->End, date);
        const int record = on[0]->RecordIdAt(date);
        EXPECT_EQ(RowIdOf(record), on[0]->SpecialDealId);
        EXPECT_EQ(record == on[0]->SpecialDealId, run->Number == 0) << date.ToString();
        EXPECT_TRUE(run->Number == 0 || !dealIds.contains(record)) << record << " is a deal's own id";
        const auto [kept, fresh] = records.try_emplace(record, run->Start);
        EXPECT_TRUE(fresh || kept->second == run->Start) << record << " is the record of two runs";
    }
    EXPECT_GE(records.size(), 8U);
    // The sheet's own dates keep the record saved so far; May 2030 has its own deal, which the one that comes back
    // waits for.
    const auto starlit = *std::ranges::find(deals, "Starlit Glamour", &DB::SpecialDeal::DealName);
    EXPECT_EQ(starlit->RecordIdAt(Dates[0]), starlit->SpecialDealId);
    EXPECT_FALSE(starlit->SeasonalRunAt(deals, DateTime(2030, 5, 17, 10)));
    for (DateTime day(2027, 1, 1); day < DateTime(2033, 1, 1); day = day.AddHours(12))
        ASSERT_TRUE(std::ranges::any_of(deals, [&](const auto& deal) {
            return deal->DealType == "seasonal_deal" && deal->SeasonalRunAt(deals, day);
        })) << day.ToString();
}
