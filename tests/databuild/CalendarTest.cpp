#include "SheetsTest.h"

#include "features/events/EndlessTreasure.h"
#include "features/events/EndlessTreasureService.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassRecords.h"
#include "features/seasonpass/SeasonPassService.h"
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
