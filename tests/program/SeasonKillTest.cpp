#include "runtime/formats/Json.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"

#include <gmock/gmock.h>
#include <map>
#include <sys/wait.h>

namespace {

/// The season's record and the purse, as the save holds them.
struct Held {
    std::optional<Json> Record;
    std::string Coins;

    bool Premium() const
    {
        return Record && Record->Contains("isSeasonPremium") && (*Record)["isSeasonPremium"].AsBool();
    }
    int Points() const { return Record && Record->Contains("seasonPoints") ? (*Record)["seasonPoints"].AsInt() : 0; }
    bool Claimed(const std::string& reward) const
    {
        const Json& entry = Record ? (*Record)["UserRewardDataDic"][reward] : Json();
        return entry.Contains("RewardState") && entry["RewardState"].AsInt() == 2;
    }
};

class SeasonKillTest : public testing::Test {
protected:
    int Shell(const std::string& line)
    {
        File::WriteAllText(Folder / "line", line);
        const int status = std::system(fmt::format("cd {} && bash line >out 2>err", Folder.Path()).c_str());
        return WEXITSTATUS(status);
    }

    std::string Output() const { return File::ReadAllText(Folder / "out"); }

    Held Read(const std::string& folder)
    {
        Held held;
        EXPECT_EQ(
            Shell(fmt::format("sqlite3 {}/user.db \"select value from user_config where key = 'Season_1'\"", folder)),
            0);
        if (const std::string text = Strings::Trim(Output()); !text.empty())
            held.Record = Json::Parse(text);
        EXPECT_EQ(Shell(fmt::format("sqlite3 {}/user.db \"select user_coin from user_data\"", folder)), 0);
        held.Coins = Strings::Trim(Output());
        return held;
    }

    /// Bounded in time only against a hang: a kill comes from the shim, inside the game. The shim's settings reach
    /// the game alone, not the `timeout` around it, which a sanitizer's shim cannot be loaded into.
    std::string Game(const std::string& script, int seed, const std::string& data = "data",
                     const std::string& shim = "") const
    {
        return fmt::format("timeout 900 env {}{}/qoxa --headless --data-dir {} --clock 2030-05-17T10:00:00 --seed {} "
                           "--size 1280x720 --backend $(head -1 address) --script {}",
                           shim, BuildFolder(), data, seed, script);
    }

    /// The shim that counts the game's writes to its save and kills it inside one (tools/writekill), with its settings.
    static std::string WithShim(const std::string& settings)
    {
        return fmt::format("ASAN_OPTIONS=${{ASAN_OPTIONS:+$ASAN_OPTIONS:}}verify_asan_link_order=0 "
                           "LD_PRELOAD={}/lib/libqoxa-writekill.so {} ",
                           BuildFolder(), settings);
    }

    /// Each round plays the season from its start again, as a new record does, but greeted already: the greeting
    /// comes once a season.
    void StartTheSeasonAfresh()
    {
        ASSERT_EQ(Shell(fmt::format("sqlite3 data/.Qoxa/user.db \"delete from user_config where key = 'Season_1'; "
                                    "insert into user_config (key, value) values ('Season_1', '{}')\"",
                                    Strings::Replace(Greeted, "\"", "\\\""))),
                  0);
    }

    /// The writes that a whole run of the season makes, from the first that commits a change to the season's record
    /// to the last: the span of the claims and the purchase, wherever the game's start leaves it.
    std::pair<int, int> SeasonWrites()
    {
        std::map<int, int> writeOfCommit;
        int last = 0;
        for (const std::string& line : File::ReadAllLines(Folder / "writes.log")) {
            if (line.starts_with("commit "))
                writeOfCommit[std::stoi(line.substr(7))] = last;
            else if (!line.empty())
                last = std::stoi(line);
        }
        for (const auto& [commit, write] : writeOfCommit) {
            const std::string user = fmt::format("states/{}/user.db", commit);
            if (!File::Exists(Folder / user))
                continue;
            EXPECT_EQ(Shell(fmt::format("sqlite3 {} \"select value from user_config where key = 'Season_1'\"", user)),
                      0);
            if (const std::string record = Strings::Trim(Output()); !record.empty() && record != Greeted)
                return {write, last};
        }
        return {last, last};
    }

    static constexpr const char* Greeted = R"({"isSeasonWelcomed":true})";

    // The back end goes with the test, however it ends.
    void TearDown() override { Shell("[ -s backend.pid ] && kill $(cat backend.pid)"); }

    TemporaryFolder Folder;
};

TEST_F(SeasonKillTest, KilledWhileClaimingAndBuyingTheSeasonKeepsEveryClaimThePassAndThePoints)
{
    // A back end of its own, and a player of level 6 after the first session. Its start is given two minutes, which
    // only a hang uses up.
    const std::string backend = fmt::format("{0}/qoxa-backend --port 0 --data-dir backend --content {0}/content "
                                            ">address 2>backend.err & echo $! >backend.pid; "
                                            "for i in $(seq 2400); do [ -s address ] && break; kill -0 $! || break; "
                                            "sleep 0.05; done; [ -s address ]",
                                            BuildFolder());
    ASSERT_EQ(Shell(backend), 0);
    for (const char* part : {"first-session.play", "first-popups.play"})
        File::Copy(SourceFolder() + "/tests/play/parts/" + part, Folder / part);
    File::Copy(SourceFolder() + "/tests/program/season-kill.play", Folder / "season.play");
    File::WriteAllText(Folder / "first.play", "run 5\ninclude first-session.play\nrun 2\n");
    File::WriteAllText(Folder / "start.play", "wait SeasonPassButton 60\nrun 2\n");
    ASSERT_EQ(Shell(Game("first.play", 1)), 0) << File::ReadAllText(Folder / "err");
    ASSERT_EQ(Shell("sqlite3 data/.Qoxa/user.db 'update user_data set user_level = 6'"), 0);

    // The kills are placed among the writes to the save rather than at moments of real time, which a busy machine
    // stretches: an uninterrupted run, which must play to its end, counts them and keeps each commit's state.
    StartTheSeasonAfresh();
    ASSERT_EQ(Shell("rm -rf whole && cp -r data whole"), 0);
    ASSERT_EQ(Shell(Game("season.play", 100, "whole", WithShim("QOXA_WRITE_LOG=writes.log QOXA_WRITE_STATES=states")) +
                    " --strict"),
              0)
        << File::ReadAllText(Folder / "err");
    const auto [first, last] = SeasonWrites();
    ASSERT_LT(first, last);

    std::srand(29);
    int sawPremium = 0, sawClaim = 0;
    for (int kill = 1; kill <= 10; ++kill) {
        StartTheSeasonAfresh();
        // At an odd write after half of its bytes, at an even one before any. A run that makes fewer writes than the
        // whole one plays to its end.
        const int write = first + std::rand() % (last - first + 1);
        Shell(Game("season.play", 100 + kill, "data", WithShim(fmt::format("QOXA_WRITE_KILL={}", write))) +
              " >play.out 2>play.err");
        // What the save held at the kill: sqlite rolls a copy back to its last commit.
        ASSERT_EQ(Shell("rm -rf killed && cp -r data/.Qoxa killed"), 0);
        const Held before = Read("killed");

        ASSERT_EQ(Shell(Game("start.play", 1) + " --strict"), 0)
            << "kill " << kill << " in write " << write << ": " << File::ReadAllText(Folder / "err");
        const Held after = Read("data/.Qoxa");
        const std::string at = fmt::format("kill {} in write {}", kill, write);
        // A record is made at the first start of the season; one that was there stays.
        ASSERT_TRUE(!before.Record || after.Record) << at;
        EXPECT_GE(after.Points(), before.Points()) << at;
        EXPECT_TRUE(!before.Premium() || after.Premium()) << at;
        for (const char* reward : {"1", "2"})
            EXPECT_TRUE(!before.Claimed(reward) || after.Claimed(reward)) << at << ", reward " << reward;
        sawPremium += before.Premium();
        sawClaim += before.Claimed("1");
    }
    // The kills fell both before and after the claims and the purchase.
    EXPECT_GT(sawClaim, 0);
    EXPECT_LT(sawPremium, 10);
}

}
