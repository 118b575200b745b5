// The unpacking of the shipped bundles, against unzip on the same files in the same run. Both write to a fresh
// folder each time; "ratio" is the updater's time over unzip's, and should stay at or below 1.2.

#include "bundles/NewBundleUpdateService.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/time/Stopwatch.h"

#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstdlib>

namespace {

// Leaves out bundle_info.bun, so neither side unpacks it. The result is empty when no other bundle
// is found, which the benchmark reports as content not built.
std::vector<std::string> ShippedBundles()
{
    std::vector<std::string> bundles;
    for (const auto& path : Directory::Files(Path::Join(BUILD_FOLDER, "content"), "*.bun"))
        if (Path::FileName(path) != "bundle_info.bun")
            bundles.push_back(path);
    return bundles;
}

// Wall time, since the work is done elsewhere while this thread waits: in unzip's own processes,
// or behind the updater's callback.
double Seconds(const std::function<void()>& work)
{
    const auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    work();
    return watch.Elapsed().TotalSeconds();
}

// Starts one unzip for each bundle, so its time includes the start of as many processes. -o
// overwrites without asking, which would otherwise wait for an answer.
double Unzip(const std::vector<std::string>& bundles, const std::string& target)
{
    return Seconds([&] {
        for (const auto& bundle : bundles)
            if (std::system(fmt::format("unzip -o -qq '{}' -d '{}'", bundle, target).c_str()) != 0)
                throw Error("unzip failed on {}", bundle);
    });
}

/// One after another, as set-up does.
double Updater(NewBundleUpdateService& updater, const std::vector<std::string>& bundles, const std::string& target)
{
    return Seconds([&] {
        for (const auto& bundle : bundles) {
            // The callback holds references to these three, so the loop may not leave this round
            // before it has run; the wait below sees to that.
            std::mutex mutex;
            std::condition_variable ended;
            std::optional<bool> outcome;
            updater.ExtractFile(
                bundle, target,
                [&](bool success) {
                    const std::lock_guard lock(mutex);
                    outcome = success;
                    // Notified under the lock, so that the waiting thread cannot wake and destroy
                    // the condition variable during the call.
                    ended.notify_one();
                },
                false);
            std::unique_lock lock(mutex);
            // The predicate covers a callback that came before the wait began, whose notification
            // nobody heard, as well as a spurious wake-up.
            ended.wait(lock, [&] { return outcome.has_value(); });
            if (!*outcome)
                throw Error("The updater failed on {}", bundle);
        }
    });
}

void ExtractShippedBundles(benchmark::State& state)
{
    const auto bundles = ShippedBundles();
    if (bundles.empty())
        return state.SkipWithError("Build the content first");
    const TemporaryDirectory folder;
    const auto updater = New<NewBundleUpdateService>(folder / "secure", folder / "content", folder / "temp");
    double ours = 0, theirs = 0;
    int64_t bytes = 0;
    // The sizes of the packed files, so the throughput reported is in packed bytes, not in what is
    // written out.
    for (const auto& bundle : bundles)
        bytes += File::Length(bundle);
    for (auto _ : state) {
        // Both deletions fall outside the two stopwatches, and with manual time only the updater's
        // share is reported as the iteration.
        Directory::Delete(folder / "a", true);
        Directory::Delete(folder / "b", true);
        theirs += Unzip(bundles, folder / "a");
        const double took = Updater(*updater, bundles, folder / "b");
        ours += took;
        state.SetIterationTime(took);
    }
    // One service runs all the iterations, so its pools are shut down only after the last.
    updater->ShutDownThreadPools();
    // A ratio of the sums over all iterations: 600 ms against 500 ms gives 1.2, just on target.
    state.counters["ratio"] = ours / theirs;
    state.counters["unzip_ms"] = theirs * 1000 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(bytes * state.iterations());
    state.SetLabel("target ratio <= 1.2");
}

}

BENCHMARK(ExtractShippedBundles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
