#include "SheetsTest.h"

#include "features/events/EndlessTreasure.h"
#include "features/events/EndlessTreasureService.h"
#include "runtime/formats/TypedJson.h"

#include <set>

using namespace Taliko::EndlessTreasureEvent;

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
