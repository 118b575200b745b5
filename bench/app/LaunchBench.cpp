// Launches of the real program, headless, from its start to a main screen that takes taps: the first on an empty data
// folder, a later one on the folder that the first left. The script's clock is virtual, so the splash's fixed wait
// costs only the frames that draw it; `Splash` measures the way to the boot screen, to be taken from the others.
//
// `WindowLaunch` opens the game as a player does, in a window of an X server without a screen and in real time, and
// times the lines that the game logs as its first frame and then its main screen reach the window: on a new data and
// cache folder (0), and again on the folders that it left (1). The splash's fades take two seconds from its first
// frame, and the splash logs "Progress:" as they end; what counts against the goal is the time after that.

#include "runtime/io/File.h"
#include "runtime/io/TemporaryDirectory.h"
#include "support/VirtualDisplay.h"

#include "Reference.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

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
    double seconds = 0;
    for (auto _ : state) {
        std::system(fmt::format("rm -rf {}/data", folder.Path()).c_str());
        const double took = Launch(state, folder.Path());
        seconds += took;
        state.SetIterationTime(took);
    }
    Reference::Keep(state, "Splash", seconds / static_cast<double>(state.iterations()));
}

/// Keeps a headless launch's time for `WindowLaunch` and prints what it took beyond the splash, the way to the boot
/// screen that both launches share, against its target.
void Beyond(benchmark::State& state, const std::string& name, double seconds, double targetMilliseconds)
{
    Reference::Keep(state, name, seconds);
    if (const auto splash = Reference::Of("Splash")) {
        state.counters["beyond_splash_ms"] = (seconds - *splash) * 1000;
        state.SetLabel(fmt::format("target beyond_splash_ms < {}, against Splash of this run", targetMilliseconds));
    } else {
        state.SetLabel(fmt::format("target < {} ms beyond Splash, which did not run", targetMilliseconds));
    }
}

void FirstLaunch(benchmark::State& state)
{
    const TemporaryDirectory folder;
    File::WriteAllText(folder.Path() + "/boot.play", Script);
    double seconds = 0;
    for (auto _ : state) {
        std::system(fmt::format("rm -rf {}/data", folder.Path()).c_str());
        const double took = Launch(state, folder.Path());
        seconds += took;
        state.SetIterationTime(took);
    }
    Beyond(state, "FirstLaunch", seconds / static_cast<double>(state.iterations()), 3000);
}

void LaterLaunch(benchmark::State& state)
{
    const TemporaryDirectory folder;
    File::WriteAllText(folder.Path() + "/boot.play", Script);
    Launch(state, folder.Path());
    double seconds = 0;
    for (auto _ : state) {
        const double took = Launch(state, folder.Path());
        seconds += took;
        state.SetIterationTime(took);
    }
    Beyond(state, "LaterLaunch", seconds / static_cast<double>(state.iterations()), 1500);
}

/// What the game logs when its first frame, and then its main screen, are in the window.
constexpr const char* FirstFrameLine = "The first frame is shown ";
constexpr const char* MainScreenLine = "The main screen is shown ";

/// What the splash logs as its fades end and the game's scene takes over.
constexpr const char* FadesEndLine = "Progress:";

struct Moments {
    double FirstFrame = -1;
    double FadesEnd = -1;
    double MainScreen = -1;
};

/// Seconds from the start of the process to each of the lines, or a failure of the benchmark.
Moments LaunchInWindow(benchmark::State& state, const std::string& folder)
{
    int output[2];
    if (pipe(output) != 0) {
        state.SkipWithError("No pipe");
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t game = fork();
    if (game == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        ::close(output[0]);
        setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
        const std::string data = folder + "/data";
        execl(BUILD_FOLDER "/qoxa", "qoxa", "--data-dir", data.c_str(), "--size", "1280x720", "--verbose",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    Moments seconds;
    std::string log;
    for (char line[4096]; seconds.MainScreen < 0 && fgets(line, sizeof line, lines);) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const std::string_view text(line);
        log += text;
        if (text.find(FirstFrameLine) != text.npos)
            seconds.FirstFrame = took.count();
        else if (text.find(FadesEndLine) != text.npos && seconds.FadesEnd < 0)
            seconds.FadesEnd = took.count();
        else if (text.find(MainScreenLine) != text.npos)
            seconds.MainScreen = took.count();
    }
    // The game quits through its own save, as on closing the window.
    kill(game, SIGTERM);
    waitpid(game, nullptr, 0);
    fclose(lines);
    if (seconds.FirstFrame < 0 || seconds.FadesEnd < 0 || seconds.MainScreen < 0)
        state.SkipWithError(("The game never showed its main screen: " + log.substr(0, 2000)).c_str());
    return seconds;
}

void WindowLaunch(benchmark::State& state)
{
    const VirtualDisplay display("1280x720x24");
    const TemporaryDirectory folder;
    const bool later = state.range(0) == 1;
    if (later)
        LaunchInWindow(state, folder.Path());
    Moments sum{0, 0, 0};
    for (auto _ : state) {
        if (!later)
            std::system(fmt::format("rm -rf {0}/data {0}/cache", folder.Path()).c_str());
        const Moments moments = LaunchInWindow(state, folder.Path());
        sum.FirstFrame += moments.FirstFrame;
        sum.FadesEnd += moments.FadesEnd;
        sum.MainScreen += moments.MainScreen;
        state.SetIterationTime(moments.MainScreen);
    }
    const auto milliseconds = [&](double seconds) { return 1000 * seconds / double(state.iterations()); };
    state.counters["first_frame_ms"] = milliseconds(sum.FirstFrame);
    state.counters["fades_end_ms"] = milliseconds(sum.FadesEnd);
    state.counters["main_screen_ms"] = milliseconds(sum.MainScreen);
    state.counters["after_fades_ms"] = milliseconds(sum.MainScreen - sum.FadesEnd);
    // The splash fades out its two layers for a second each before the game may show.
    const std::string target = later ? "target first_frame_ms < 500, after_fades_ms < 500"
                                     : "target first_frame_ms < 500, after_fades_ms < 1000";
    const std::string headless = later ? "LaterLaunch" : "FirstLaunch";
    if (const auto seconds = Reference::Of(headless)) {
        state.counters["headless_ms"] = *seconds * 1000;
        state.SetLabel(fmt::format("{}; headless_ms is {} of this run", target, headless));
    } else {
        state.SetLabel(fmt::format("{}; {} did not run, so there is no headless_ms", target, headless));
    }
}

}

BENCHMARK(Splash)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FirstLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LaterLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WindowLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(3);
