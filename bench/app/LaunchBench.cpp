// Launches of the real program, headless, from its start to a main screen that takes taps: the first on an empty data
// folder, a later one on the folder that the first left. The script's clock is virtual, so the splash's fixed wait
// costs only the frames that draw it; `Splash` measures the way to the boot screen, to be taken from the others.

#include "runtime/io/File.h"
#include "runtime/io/TemporaryDirectory.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

constexpr const char* Script = "wait OrderButton 60\n";
/// As far as the boot screen: the start of the process and the splash, whose fades are a fixed wait.
constexpr const char* SplashScript = "wait LoadingBar 30\n";

/// Seconds of wall time, or a failure of the benchmark.
double Launch(benchmark::State& state, const std::string& folder)
{
    const std::string line =
        fmt::format("cd {} && {}/qoxa --headless --data-dir data --script boot.play >out 2>&1", folder, BUILD_FOLDER);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(line.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status != 0)
        state.SkipWithError(("The launch failed: " + File::ReadAllText(folder + "/out")).c_str());
    return took.count();
}

void Splash(benchmark::State& state)
{
    const TemporaryDirectory folder;
    File::WriteAllText(folder.Path() + "/boot.play", SplashScript);
    for (auto _ : state) {
        std::system(fmt::format("rm -rf {}/data", folder.Path()).c_str());
        state.SetIterationTime(Launch(state, folder.Path()));
    }
    state.SetLabel("taken from the others");
}

void FirstLaunch(benchmark::State& state)
{
    const TemporaryDirectory folder;
    File::WriteAllText(folder.Path() + "/boot.play", Script);
    for (auto _ : state) {
        std::system(fmt::format("rm -rf {}/data", folder.Path()).c_str());
        state.SetIterationTime(Launch(state, folder.Path()));
    }
    state.SetLabel("target < 3 s beyond Splash");
}

void LaterLaunch(benchmark::State& state)
{
    const TemporaryDirectory folder;
    File::WriteAllText(folder.Path() + "/boot.play", Script);
    Launch(state, folder.Path());
    for (auto _ : state)
        state.SetIterationTime(Launch(state, folder.Path()));
    state.SetLabel("target < 1.5 s beyond Splash");
}

}

BENCHMARK(Splash)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FirstLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LaterLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
