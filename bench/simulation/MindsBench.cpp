// The logic of one frame with the boutique full of people: 18 characters (two of staff, the feeder and shoppers that
// come as others leave), a cat, and 100 pieces of furniture, over a game hour, played alone and then beside a
// neighbour that writes and syncs a file in a loop, then three game minutes at the game's pace beside it, and then ten
// game minutes back to back on a slow disk, where every sync of the save's and the preferences' writers takes 100 to
// 300 ms. The aim, in all, is under 1 ms at the median, 4 ms at the 99th percentile and no frame over 16 ms, arrivals
// included: on the slow disk, no frame waits for a sync (statements_that_waited_in_frames 0). A
// second benchmark plays eight game hours on each of ten seeds, with a piece moved every few minutes and the rack
// selling out and being stocked again, and reports what was left behind.
//
// The boutique is set up as the game sets it up: the game's own data and built bundles, the asset service that
// dresses the figures and gives them bodies, and every piece drawn by its own view on the boutique's grid.

#include "BusyDisk.h"
#include "engine/RealTimeHold.h"
#include "engine/animation/AnimationClip.h"
#include "engine/resources/Resources.h"
#include "engine/script/FrameStatistics.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/threading/Lockstep.h"
#include "simulation/FurnishedBoutiqueTest.h"
#include "support/game/MainThreadSyncs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

class Boutique : public FurnishedBoutiqueTest {
public:
    /// The workers read the arriving shoppers' packages while the frames run, as in the game. With `syncs`, the
    /// commits of the save wait for the disk, as the game's do.
    explicit Boutique(bool syncs = false)
    {
        SyncsAsTheGame = syncs;
        SetUp();
        Lockstep::SetOn(false);
    }
    ~Boutique() override { TearDown(); }

    using FurnishedBoutiqueTest::Database;
    using FurnishedBoutiqueTest::HeldToThePace;

private:
    void TestBody() override {}
};

/// The processor time of the calling thread: a frame that takes long in real time but not in this waited for the
/// machine, not for its own work.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The time that the calling thread has spent runnable but waiting for a core.
double WaitedForACoreMilliseconds()
{
    std::ifstream file("/proc/thread-self/schedstat");
    double running = 0;
    double waiting = 0;
    file >> running >> waiting;
    return waiting / 1e6;
}

/// The calling thread's sleeps (the times it gave up its core to wait: for a lock, a sync, a read) and the page faults
/// that it waited for the disk in.
struct Sleeps {
    long Slept = 0;
    long FaultsFromTheDisk = 0;

    static Sleeps Now()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {usage.ru_nvcsw, usage.ru_majflt};
    }
};

double RealMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Field(const std::string& json, const std::string& key)
{
    const size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size() + 3));
}

/// A game hour of frames at 30 a second. Shoppers leave when they are done and others come in inside the timed
/// frames, as the game's spawner lets them, so the arrivals count with the rest. A sale commits the save once (the
/// stock and the coins) and the preferences once, each synced by the file's writer thread, as in the game. The rack
/// is stocked again whenever it sells out, between frames: with nothing to buy a shopper goes straight out and the
/// floor stays empty.
/// With `busy`, beside a neighbour that keeps the disk busy. Played back to back, the hour's frames come 90 times as
/// fast as the game's, and so do its sales: a shopper at the till then often finds the last sale's sync still under
/// way, and pays a frame or more later in place of waiting for it in the frame. With `paced`, the frames keep the
/// game's 30 a second, as when a loading holds them to real time; what they wait for that pace is not counted.
/// With `slowDisk`, each sync of the save's and the preferences' writers first sleeps 100 to 300 ms, in a fixed
/// sequence, and then syncs: a shared disk has taken that long. A sale then finds the last one's sync under way far
/// more often, and a frame that waited for it would take as long.
void FullBoutiqueFrame(benchmark::State& state, bool busy, bool paced = false, bool slowDisk = false)
{
    const auto clipReads = [] { return Resources::Source().Reads(typeid(AnimationClip)); };
    const int clipsBefore = clipReads();
    Boutique boutique(true);
    boutique.Populate(1);
    boutique.Frames(300);
    const int arrived = boutique.Arrivals;
    const int clipsWarm = clipReads();
    std::optional<BusyDisk> neighbour;
    if (busy)
        neighbour.emplace();
    std::optional<RealTimeHold> pace;
    if (paced)
        pace.emplace();
    const auto save = boutique.Database->Connection().Cast<SQLite::SQLiteConnection>();
    const auto preferences = Vessa::IO::Preferences::Instance()->GetImpl()->Connection();
    const int writerSyncs = save->Checkpoints()->Syncs() + preferences->Checkpoints()->Syncs();
    if (slowDisk) {
        // Both writers draw from one sequence, each sync the next of it.
        const auto next = std::make_shared<std::atomic<size_t>>(0);
        const auto slowSync = [next](int descriptor) {
            static constexpr std::array Milliseconds{100, 240, 150, 300, 120, 270, 180, 210};
            std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds[(*next)++ % Milliseconds.size()]));
            return ::fdatasync(descriptor);
        };
        save->Checkpoints()->ReplaceSync(slowSync);
        preferences->Checkpoints()->ReplaceSync(slowSync);
    }
    // The longest frame in real time, less any pause that held it to the game's pace while a loading held the frames
    // to real time, and where its time went: the processor, a wait for a core, SQLite's syncs on the main thread and
    // the statements' waits for a writer's sync. What is left of it waited for something else.
    struct Frame {
        double Real = 0;
        double Processor = 0;
        double WaitForACore = 0;
        double InSyncs = 0;
        double WaitForAWriter = 0;
        int Syncs = 0;
        int Waits = 0;
        /// Animation clips that its loads read from the disk.
        int ClipReads = 0;
        /// The times the main thread went to sleep in it, and the page faults it waited for the disk in.
        long Slept = 0;
        long FaultsFromTheDisk = 0;
        /// When it began, after any pause, on the monotonic clock that a profile of the program can be given too.
        double At = 0;
    };
    constexpr double Goal = 16;
    Frame longest;
    std::vector<Frame> overTheGoal;
    const auto waits = [&] { return save->Checkpoints()->Waits() + preferences->Checkpoints()->Waits(); };
    const auto waited = [&] {
        return save->Checkpoints()->WaitedMilliseconds() + preferences->Checkpoints()->WaitedMilliseconds();
    };
    const int writerWaits = waits();
    const double writerWaited = waited();
    // Those inside the frames: between them the benchmark stocks the rack again, as a player's tap would.
    int waitsInFrames = 0;
    std::optional<MainThreadSyncs> syncs(std::in_place, std::vector{save->Handle(), preferences->Handle()});
    FrameStatistics statistics;
    std::vector<double> processor;
    processor.reserve(state.max_iterations);
    for (auto _ : state) {
        Frame frame;
        const double start = ThreadMilliseconds();
        const double began = RealMilliseconds();
        const double coreWait = WaitedForACoreMilliseconds();
        const int synced = syncs->Count();
        const double inSyncs = syncs->Milliseconds();
        const int waitedForTheWriter = waits();
        const double waitedMilliseconds = waited();
        const double held = boutique.HeldToThePace().TotalMilliseconds();
        const int clipsRead = clipReads();
        const Sleeps sleptBefore = Sleeps::Now();
        boutique.Frames(1);
        processor.push_back(ThreadMilliseconds() - start);
        waitsInFrames += waits() - waitedForTheWriter;
        const double ended = RealMilliseconds();
        frame.Real = ended - began - (boutique.HeldToThePace().TotalMilliseconds() - held);
        if (frame.Real > Goal || frame.Real > longest.Real) {
            frame.At = ended - frame.Real;
            frame.Processor = processor.back();
            frame.WaitForACore = WaitedForACoreMilliseconds() - coreWait;
            frame.Syncs = syncs->Count() - synced;
            frame.ClipReads = clipReads() - clipsRead;
            const Sleeps sleptAfter = Sleeps::Now();
            frame.Slept = sleptAfter.Slept - sleptBefore.Slept;
            frame.FaultsFromTheDisk = sleptAfter.FaultsFromTheDisk - sleptBefore.FaultsFromTheDisk;
            frame.InSyncs = syncs->Milliseconds() - inSyncs;
            frame.Waits = waits() - waitedForTheWriter;
            frame.WaitForAWriter = waited() - waitedMilliseconds;
            if (frame.Real > longest.Real)
                longest = frame;
            if (frame.Real > Goal)
                overTheGoal.push_back(frame);
        }
        boutique.RestockIfSoldOut();
    }
    // The few longest frames over the goal, each with what it waited for.
    std::ranges::sort(overTheGoal, [](const Frame& a, const Frame& b) { return a.Real > b.Real; });
    for (size_t i = 0; i < overTheGoal.size() && i < 5; ++i) {
        const Frame& frame = overTheGoal[i];
        std::fprintf(
            stderr,
            "A frame of %.1f ms at %.3f s: %.2f ms of processor, %.2f waiting for a core, %d syncs in %.2f, "
            "%d statements waiting %.2f for a writer's sync, %d clips read, %ld sleeps, %ld faults from the disk\n",
            frame.Real, frame.At / 1000, frame.Processor, frame.WaitForACore, frame.Syncs, frame.InSyncs, frame.Waits,
            frame.WaitForAWriter, frame.ClipReads, frame.Slept, frame.FaultsFromTheDisk);
    }
    state.counters["frames_over_16ms"] = static_cast<double>(overTheGoal.size());
    state.counters["main_thread_syncs"] = syncs->Count();
    state.counters["main_thread_sync_ms"] = syncs->Milliseconds();
    syncs.reset();
    if (slowDisk) {
        // The preferences outlive the run: their writer syncs as before for the runs after it.
        SQLite::LogCheckpoints::WaitUntilAllSynced();
        preferences->Checkpoints()->ReplaceSync({});
    }
    state.counters["writer_syncs"] = save->Checkpoints()->Syncs() + preferences->Checkpoints()->Syncs() - writerSyncs;
    state.counters["statements_that_waited"] = waits() - writerWaits;
    state.counters["statements_that_waited_in_frames"] = waitsInFrames;
    state.counters["writer_wait_ms"] = waited() - writerWaited;
    state.counters["writer_sync_ms_max"] =
        std::max(save->Checkpoints()->LongestSyncMilliseconds(), preferences->Checkpoints()->LongestSyncMilliseconds());
    state.counters["longest_syncs"] = longest.Syncs;
    state.counters["longest_sync_ms"] = longest.InSyncs;
    state.counters["longest_waits"] = longest.Waits;
    state.counters["longest_writer_wait_ms"] = longest.WaitForAWriter;
    state.counters["longest_clip_reads"] = longest.ClipReads;
    state.counters["longest_sleeps"] = static_cast<double>(longest.Slept);
    state.counters["longest_disk_faults"] = static_cast<double>(longest.FaultsFromTheDisk);
    state.counters["clip_reads_warming"] = clipsWarm - clipsBefore;
    state.counters["clip_reads"] = clipReads() - clipsWarm;
    state.counters["longest_real_ms"] = longest.Real;
    state.counters["longest_cpu_ms"] = longest.Processor;
    state.counters["longest_core_wait_ms"] = longest.WaitForACore;
    const std::string report = statistics.Report();
    std::ranges::sort(processor);
    state.counters["cpu_ms_p99"] = processor.empty() ? 0 : processor[processor.size() * 99 / 100];
    state.counters["cpu_ms_max"] = processor.empty() ? 0 : processor.back();
    state.counters["cpu_over_8ms"] =
        static_cast<double>(std::ranges::count_if(processor, [](double ms) { return ms > 8; }));
    state.counters["logic_ms_median"] = Field(report, "logic_ms_median");
    state.counters["logic_ms_p99"] = Field(report, "logic_ms_p99");
    state.counters["logic_ms_max"] = Field(report, "logic_ms_max");
    state.counters["arrivals"] = boutique.Arrivals - arrived;
    state.counters["sold"] = boutique.Sold;
    state.counters["live_objects"] = Field(report, "live_objects");
    state.counters["characters"] = boutique.Characters->CharacterList.Count();
    state.counters["pieces"] = static_cast<double>(boutique.Game->FurnitureService->FurnitureList.Count());
    state.counters["with_spots"] = boutique.PiecesWithSpots();
    state.counters["bodies"] = boutique.Bodies();
    if (neighbour)
        state.counters["neighbour_syncs"] = static_cast<double>(neighbour->Syncs());
    state.SetLabel(
        "target logic_ms_median < 1, logic_ms_p99 <= 4, logic_ms_max <= 16, arrivals > 0; cpu_ms_ is the "
        "main thread's processor time a frame, longest_ the longest frame in real time (the frame, the "
        "processor, the wait for a core, SQLite's syncs on the main thread and their time, the statements "
        "that waited for a writer's sync and how long), less a pause to the game's pace; "
        "statements_that_waited those that found a writer's sync under way, _in_frames those in the frames and not in "
        "the restocking between them; main_thread_syncs "
        "those of SQLite on the main thread; writer_wait_ms the statements' waits in all; "
        "writer_sync_ms_max the writers' longest sync; clip_reads the animation clips that loads read from the disk "
        "on the main thread in the timed frames, clip_reads_warming those from the load to them");
}

// The hours are played in full; at the end the spawning stops and the floor empties, after which every square and
// queue place must have been given back.
void EightGameHours(benchmark::State& state)
{
    for (auto _ : state) {
        Boutique boutique;
        boutique.Reports = true;
        boutique.Populate(static_cast<int>(state.range(0)));
        // Live things and memory are compared with the floor emptied both times, so that who happens to be in
        // the boutique does not count.
        boutique.Play(10 * 60, true);
        boutique.Play(5 * 60, false);
        const int warm = SceneThing::LiveCount();
        const long warmMemory = Boutique::ResidentKilobytes();
        boutique.Play(8 * 60 * 60, true);
        boutique.Play(5 * 60, false);
        state.counters["live_growth"] = SceneThing::LiveCount() - warm;
        state.counters["rss_growth_kb"] = static_cast<double>(Boutique::ResidentKilobytes() - warmMemory);
        state.counters["rss_kb"] = static_cast<double>(Boutique::ResidentKilobytes());
        state.counters["sold"] = boutique.Sold;
        state.counters["sold_out"] = boutique.SoldOut;
        state.counters["moves"] = boutique.Moves;
        state.counters["stuck"] = boutique.Stuck;
        state.counters["longest_s"] = boutique.Longest;
        state.counters["longest_still_s"] = boutique.LongestStill;
        state.counters["left_on_floor"] = boutique.Characters->CharacterList.Count();
        state.counters["held_squares"] = boutique.HeldSquares();
        state.counters["queue_places"] = boutique.QueuePlaces();
        state.counters["waiting_tasks"] = boutique.WaitingTasks();
    }
    state.SetLabel("target stuck 0, live_growth and rss_growth_kb flat, held_squares, queue_places, waiting_tasks 0");
}

}

/// A shopper who comes, is dressed, stands a few frames and goes, in her figure from the pool. The heap in use and
/// the live things must not grow with the shoppers, once the first ones have read the clips of what they do.
void SpawnAndRemoveShopper(benchmark::State& state)
{
    Boutique boutique;
    boutique.Populate(1);
    boutique.Frames(30);
    for (int warm = 0; warm < 200; ++warm)
        boutique.SpawnOne();
    const double heap = static_cast<double>(mallinfo2().uordblks);
    const int things = SceneThing::LiveCount();
    for (auto _ : state)
        boutique.SpawnOne();
    state.counters["grown_kb"] = (static_cast<double>(mallinfo2().uordblks) - heap) / 1024;
    state.counters["grown_things"] = SceneThing::LiveCount() - things;
    state.SetLabel("target grown_kb and grown_things near 0");
}

BENCHMARK(SpawnAndRemoveShopper)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(FullBoutiqueFrame, alone, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60 * 60 * Boutique::FramesPerSecond);
BENCHMARK_CAPTURE(FullBoutiqueFrame, beside_a_busy_disk, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60 * 60 * Boutique::FramesPerSecond);
BENCHMARK_CAPTURE(FullBoutiqueFrame, at_the_game_pace_beside_a_busy_disk, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3 * 60 * Boutique::FramesPerSecond);
// Ten game minutes, not an hour: sales enough to catch a frame that waits for a slow sync, in a short run.
BENCHMARK_CAPTURE(FullBoutiqueFrame, on_a_slow_disk, false, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10 * 60 * Boutique::FramesPerSecond);
BENCHMARK(EightGameHours)->DenseRange(1, 10)->Unit(benchmark::kSecond)->Iterations(1);
