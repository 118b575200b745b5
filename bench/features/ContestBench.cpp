#include "BusyDisk.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserFurniture.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "player/UserDataService.h"
#include "support/game/PlayerDataTest.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <vector>

namespace {

constexpr int Contests = 50;
constexpr int Entries = 200;
constexpr int Pieces = 60;

/// A started player over the game's own data, with fifty more contests, each with a furniture and a stock
/// requirement, and a boutique of sixty pieces, half of them stocked; outside a test run.
class ContestPlayer : public StarterDataTest {
public:
    ContestPlayer()
    {
        // The update's commits wait for the disk, as the game's do.
        SyncsAsTheGame = true;
        SetUp();
        for (int id = 1; id <= Contests; ++id) {
            Add<DB::Contest>([id](DB::Contest& contest) {
                contest.ContestId = id;
                contest.ContestType = id % 2 ? "sn_fashion" : "sn_boutique";
                contest.Brand = "vessa";
                contest.MaxLevel = 99;
            });
            for (const char* kind : {"BoutiqueFurniture", "BoutiqueStockItem"}) {
                const auto requirement = Add<DB::ContestRequirement>([&](DB::ContestRequirement& row) {
                    row.ContestId = id;
                    row.RequirementType = kind;
                    row.Quantity = 3;
                });
                Add<DB::ContestRequirementContent>([&](DB::ContestRequirementContent& row) {
                    row.ContestRequirementId = requirement->ContestRequirementId;
                    row.Label = "Brand";
                    row.IntValue = 1;
                    row.IntValueOr = 2;
                });
            }
        }
        Game = SceneObject::Create("Game")->AddComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->CurrentBoutiqueId = 1;
        Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
        const auto furniture = Data->GetFurniture(1);
        const auto products = Data->ProductList().Values();
        for (int index = 0; index < Pieces; ++index) {
            auto row = New<DB::UserFurniture>();
            row->UserFurnitureId = 5000 + index;
            row->FurnitureId = furniture->FurnitureId;
            row->UserBoutiqueId = 1;
            auto piece = New<Korrin::Services::QoxaFurniture>(Game->FurnitureService, furniture, row, false, false);
            if (index % 2 == 0) {
                piece->OnSaleProductId = products.at(static_cast<std::size_t>(index) % products.size())->ProductId;
                piece->OnSaleQuantity = 5;
            }
            Game->FurnitureService->FurnitureList.Add(piece);
        }
    }
    ~ContestPlayer() override
    {
        Game->FurnitureService->FurnitureList.Clear();
        DestroyNow(Game->GetObject());
        TearDown();
    }
    void TestBody() override {}

    Ptr<::UserDataService> Player() const { return Data; }
    Handle<GameController> Game;
};

/// The reply of an update that brings fifty finished contests, fifty open for voting and two hundred entries.
Json UpdateReply(int stamp)
{
    Json finished = Json::List(), voting = Json::List(), records = Json::List();
    for (int id = 1; id <= Contests; ++id) {
        finished.Add(std::to_string(id));
        voting.Add(Json::Table(
            {{"contest_id", std::to_string(id)}, {"final_round_started", "False"}, {"average_voted_count", "12.5"}}));
    }
    for (int entry = 1; entry <= Entries; ++entry)
        records.Add(Json::Table({{"contest_id", std::to_string(entry)},
                                 {"submitted_count", "1"},
                                 {"submitted_path", "http://127.0.0.1/contest-pictures/1.jpg"},
                                 {"rewarded", "0"},
                                 {"server_record_id", std::to_string(1000 + entry)},
                                 {"user_last_update", std::to_string(stamp)},
                                 {"meta", R"({"json":[],"vorn":[Dresses_20101],"gem":0,"coin":0})"}}));
    return Json::Table(
        {{"success", "1"},
         {"server_timestamp", std::to_string(stamp)},
         {"contest_data", Json::Table({{"latest_update", std::to_string(stamp)}, {"finished_list", finished}})},
         {"voting_contest_data", Json::Table({{"voting_list", voting}})},
         {"blacklist_contest_data", Json::List()},
         {"record_data", records}});
}

/// Applying an update's reply on the main thread, every entry changed and saved in one commit of the save and one of
/// the preferences, each synced by the file's writer thread, and the finished lists rebuilt on their next read: the
/// aim is under 5 ms, alone and beside a neighbour that keeps the disk busy. The reply is read off the wire before it
/// is applied, so making it is not timed. Back to back, an update's first statement may come while the last one's
/// sync is still under way, and waits for it (`updates_that_waited`, `writer_wait_ms` an update); with
/// `afterTheLastSync` each update starts once the last one is on the disk, as in the game, where updates come
/// seconds apart at the least. `longest_ms` is the longest single update, `updates_over_5ms` those that missed the aim.
void ApplyAnUpdateOfFiftyContestsAndTwoHundredEntries(benchmark::State& state, bool busy, bool afterTheLastSync)
{
    ContestPlayer player;
    const auto service = New<Korrin::Services::ContestService>(player.Player());
    // The writers of the save and of the preferences.
    std::vector<SQLite::LogCheckpoints*> writers;
    for (const auto& connection : {player.Player()->Connection().Cast<SQLite::SQLiteConnection>(),
                                   Vessa::IO::Preferences::Instance()->GetImpl()->Connection()})
        if (connection && connection->Checkpoints())
            writers.push_back(connection->Checkpoints());
    const auto waits = [&] {
        int sum = 0;
        for (const auto* writer : writers)
            sum += writer->Waits();
        return sum;
    };
    const auto waited = [&] {
        double sum = 0;
        for (const auto* writer : writers)
            sum += writer->WaitedMilliseconds();
        return sum;
    };
    std::optional<BusyDisk> neighbour;
    if (busy)
        neighbour.emplace();
    int updatesThatWaited = 0;
    int statementsThatWaited = 0;
    double waitedInUpdates = 0;
    int overTheGoal = 0;
    double longest = 0;
    int stamp = 1'900'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        const Json reply = UpdateReply(++stamp);
        if (afterTheLastSync)
            SQLite::LogCheckpoints::WaitUntilAllSynced();
        const int waitsNow = waits();
        const double waitedNow = waited();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        service->ApplyUpdate(reply, [](bool, int) {});
        benchmark::DoNotOptimize(service->AllFinishContestList());
        benchmark::DoNotOptimize(service->GetVoteList());
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        longest = std::max(longest, took);
        overTheGoal += took >= 5 ? 1 : 0;
        updatesThatWaited += waits() > waitsNow ? 1 : 0;
        statementsThatWaited += waits() - waitsNow;
        waitedInUpdates += waited() - waitedNow;
    }
    const double updates = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["longest_ms"] = longest;
    state.counters["updates_over_5ms"] = overTheGoal;
    state.counters["updates_that_waited"] = updatesThatWaited;
    state.counters["statements_that_waited"] = statementsThatWaited;
    state.counters["writer_wait_ms"] = waitedInUpdates / updates;
    double longestSync = 0;
    for (const auto* writer : writers)
        longestSync = std::max(longestSync, writer->LongestSyncMilliseconds());
    state.counters["writer_sync_ms_max"] = longestSync;
    if (neighbour)
        state.counters["neighbour_syncs"] = static_cast<double>(neighbour->Syncs());
    state.SetLabel("target < 5 ms");
}
BENCHMARK_CAPTURE(ApplyAnUpdateOfFiftyContestsAndTwoHundredEntries, alone, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ApplyAnUpdateOfFiftyContestsAndTwoHundredEntries, beside_a_busy_disk, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ApplyAnUpdateOfFiftyContestsAndTwoHundredEntries, after_the_last_sync_beside_a_busy_disk, true, true)
    ->Unit(benchmark::kMillisecond);

/// The furniture and the stock of a boutique of sixty pieces judged again, as after a change: the aim is under 1 ms.
void JudgeAFullBoutique(benchmark::State& state)
{
    ContestPlayer player;
    const auto requirements = New<Korrin::Services::ContestRequirementService>(player.Player(), player.Game);
    requirements->SetActiveContest(2, 1);
    for (auto _ : state) {
        requirements->OnFurnitureChanged();
        requirements->OnStockChanged();
        benchmark::DoNotOptimize(requirements->CanSubmit(false));
    }
    state.SetLabel("target < 1 ms");
}
BENCHMARK(JudgeAFullBoutique)->Unit(benchmark::kMicrosecond);

}
