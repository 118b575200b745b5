#include "backend/models/ContestWorld.h"
#include "backend/DataModel.h"
#include "backend/Store.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Recurrence.h"
#include "support/Folders.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace {

namespace Contests = LocalBackend::Contests;

/// The population of the shipped contests, over the built game data and the pictures that the art tool made.
class ContestWorldTest : public testing::Test {
protected:
    ContestWorldTest() : _database(_folder / "server.db")
    {
        for (const std::string& statement : Contests::Schema())
            _database.Run(statement);
    }

    ~ContestWorldTest() override
    {
        Clock::UseReal();
        Contests::Seed = 1;
    }

    LocalBackend::Call CallOf(const Json& arguments) const { return {arguments, _database, _content, _url}; }

    /// The picture of each entry of a contest, by record.
    std::map<int, std::string> Pictures(int contestId)
    {
        std::map<int, std::string> pictures;
        for (const Json& row :
             _database.Run("SELECT record_id, image_path FROM contest_entry WHERE contest_id = ?", {contestId}))
            pictures[std::stoi(row["record_id"].ToString())] = row["image_path"].ToString();
        return pictures;
    }

    TemporaryFolder _folder;
    mutable LocalBackend::Store _database;
    std::string _content = Path::Join(BuildFolder(), "content");
    std::string _url = "http://127.0.0.1:1";
};

class ShippedContestTest : public ContestWorldTest, public testing::WithParamInterface<std::int64_t> {};

// Every shipped contest, on several seeds: the other players enter pictures that differ from one another, enough of
// them for a contest, and a voting pair never shows one picture twice.
TEST_P(ShippedContestTest, EveryContestHasEntriesThatDifferAndPairsOfTwoPictures)
{
    ASSERT_TRUE(File::Exists(Path::Join(_content, "server/entries.json")));
    const Json none = Json::List();
    const auto call = CallOf(none);
    const auto contests = Contests::All(call);
    ASSERT_FALSE(contests.empty());
    std::set<std::string> types;
    Contests::Seed = GetParam();
    for (const Contests::Definition& contest : contests) {
        // Half an hour into its voting.
        Clock::UseVirtual(DateTime::FromUnixSeconds(static_cast<double>(contest.EndTimestamp + 1800)));
        // In a transaction, as the server runs each call.
        _database.Run("BEGIN");
        Contests::Refresh(call);
        const auto pictures = Pictures(contest.ContestId);
        std::set<std::string> distinct;
        for (const auto& [record, picture] : pictures) {
            EXPECT_FALSE(picture.empty()) << contest.ContestId;
            distinct.insert(picture);
        }
        EXPECT_GE(pictures.size(), 40U) << contest.ContestId;
        EXPECT_EQ(distinct.size(), pictures.size()) << contest.Type << " " << contest.ContestId;
        types.insert(contest.Type);
        for (int vote = 0; vote < 12; ++vote) {
            const auto pair = Contests::PairFor(call, contest, "device");
            ASSERT_TRUE(pair.has_value()) << contest.ContestId;
            EXPECT_NE(pictures.at(pair->first), pictures.at(pair->second)) << contest.ContestId;
            Contests::CountVote(call, contest, "device", pair->first, pair->second, false);
        }
        _database.Run("COMMIT");
    }
    EXPECT_THAT(types, testing::Contains("sn_boutique"));
    EXPECT_THAT(types, testing::Contains("sn_daily"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedContestTest, testing::Values(1, 5, 2027));

// The standings follow the votes: an entry that the player prefers to the leaders climbs past them.
TEST_F(ContestWorldTest, VotesDecideTheStandings)
{
    const Json none = Json::List();
    const auto call = CallOf(none);
    std::optional<Contests::Definition> daily;
    for (const Contests::Definition& contest : Contests::All(call))
        if (contest.Type == "sn_daily" && !daily)
            daily = contest;
    ASSERT_TRUE(daily.has_value());
    // At the end of its voting, with every vote of the population cast.
    Clock::UseVirtual(DateTime::FromUnixSeconds(static_cast<double>(daily->EndTimestamp + 24 * 3600 - 60)));
    Contests::Refresh(call);
    const auto standings = Contests::Standings(call, daily->ContestId);
    ASSERT_GE(standings.size(), 40U);
    // The last entry, preferred ten times to each of the ten first, leads: the standings come from the votes alone.
    const int last = standings.back();
    for (std::size_t index = 0; index < 10; ++index)
        for (int vote = 0; vote < 10; ++vote)
            Contests::CountVote(call, *daily, "device", last, standings[index], false);
    EXPECT_EQ(Contests::RankOf(call, daily->ContestId, last), 1);
    EXPECT_GT(Contests::Ratio(call, last), Contests::Ratio(call, standings.front()));
}

// Far past the sheets' year the server runs the weekly contests that come back, each run under its own id, which it
// finds again by that id alone; what a device did in one run (its entry, its votes) is not in the next.
TEST_F(ContestWorldTest, RunsOfContestsThatComeBackHaveIdsAndEntriesOfTheirOwn)
{
    const Json none = Json::List();
    const auto call = CallOf(none);
    const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0xFF, 0xD9};
    std::set<int> ids;
    for (const DateTime& date :
         {DateTime(2028, 3, 8, 10), DateTime(2029, 3, 14, 10), DateTime(2041, 2, 10, 12), DateTime(2099, 12, 30, 23)}) {
        Clock::UseVirtual(date);
        const auto now = static_cast<std::int64_t>(date.ToUnixSeconds());
        std::map<std::string, Contests::Definition> open;
        for (const Contests::Definition& contest : Contests::All(call))
            if (contest.StartTimestamp <= now && now < contest.EndTimestamp)
                open.try_emplace(contest.Type, contest);
        for (const char* kind : {"sn_fashion", "sn_boutique", "sn_makeup", "sn_client", "sn_multiplex"})
            ASSERT_TRUE(open.contains(kind)) << kind << " on " << date.ToString();
        for (const auto& [kind, contest] : open) {
            EXPECT_GE(contest.ContestId, RunIdStep) << "a run, not a row";
            EXPECT_TRUE(ids.insert(contest.ContestId).second) << contest.ContestId << " is the id of two runs";
            const auto found = Contests::Find(call, contest.ContestId);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->StartTimestamp, contest.StartTimestamp);
            EXPECT_EQ(found->Type, kind);
        }
        // An entry in this week's fashion contest; the next week's run of the same row knows nothing of it.
        const Contests::Definition& fashion = open.at("sn_fashion");
        Contests::Refresh(call);
        const int record = Contests::Enter(call, fashion, "device", jpeg, "{}");
        const auto next = Contests::Find(call, fashion.ContestId + RunIdStep);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->StartTimestamp, fashion.StartTimestamp + 7 * 24 * 3600);
        Clock::UseVirtual(DateTime::FromUnixSeconds(static_cast<double>(next->StartTimestamp + 3600)));
        Contests::Refresh(call);
        EXPECT_EQ(Contests::RankOf(call, next->ContestId, record), 0);
        EXPECT_GT(Contests::RankOf(call, fashion.ContestId, record), 0);
        EXPECT_EQ(Contests::VotesLeft(call, *next, "device"), next->MaxVotingPerPlayer);
    }
    // A vote in a run being voted on is not one of the next run's.
    Clock::UseVirtual(DateTime(2029, 3, 14, 10));
    Contests::Refresh(call);
    const auto all = Contests::All(call);
    const auto voting = std::ranges::find_if(all, [](const Contests::Definition& contest) {
        return contest.ContestId >= RunIdStep && Contests::IsVoting(contest) && contest.MaxVotingPerPlayer > 1;
    });
    ASSERT_NE(voting, all.end());
    const auto pair = Contests::PairFor(call, *voting, "device");
    ASSERT_TRUE(pair);
    Contests::CountVote(call, *voting, "device", pair->first, pair->second, false);
    EXPECT_EQ(Contests::VotesLeft(call, *voting, "device"), voting->MaxVotingPerPlayer - 1);
    const auto later = Contests::Find(call, voting->ContestId + RunIdStep);
    ASSERT_TRUE(later);
    EXPECT_EQ(Contests::VotesLeft(call, *later, "device"), later->MaxVotingPerPlayer);
}

} // namespace
