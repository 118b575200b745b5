// The boutique that the first hour leaves, its camera dragged round: the game's whole frame (its logic, the world, the
// marks and the widgets), and after each the same world drawn by a plain program on the same driver, in one process,
// headless at 1280x720 (the script command `sidebyside`). Both are timed by the processor time of the whole process,
// the driver's threads among it.

#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/text/Strings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>

namespace {

constexpr int Frames = 120;
/// The aim of the dragged frame against the plain picture.
constexpr double MostRatio = 2.5;

/// A data folder that `tools/pan.sh` left in the build, or else the first hour played here. Empty when it failed.
std::string FirstHoursData(benchmark::State& state, const std::string& folder)
{
    const std::string kept = BUILD_FOLDER "/pan-save/data";
    if (Directory::Exists(kept))
        return kept;
    const std::string line = fmt::format(
        "cd {} && {}/qoxa --headless --strict --data-dir hour --clock 2030-05-17T09:00:00 --seed 1 --size 1280x720 "
        "--script {}/tests/play/first_hour.play >hour.log 2>&1",
        folder, BUILD_FOLDER, SOURCE_FOLDER);
    if (std::system(line.c_str()) != 0) {
        state.SkipWithError(("The first hour failed: " + File::ReadAllText(folder + "/hour.log")).c_str());
        return "";
    }
    return folder + "/hour";
}

/// The report of one run of the game on a fresh copy of the data, or none after a failure.
std::optional<Json> DragBesidePlain(benchmark::State& state, const std::string& folder, const std::string& data)
{
    const std::string line =
        fmt::format("cd {0} && rm -rf data && cp -r {1} data && {2}/qoxa --headless --strict --data-dir data "
                    "--clock 2030-05-17T11:00:00 --size 1280x720 --script side.play >out 2>&1",
                    folder, data, BUILD_FOLDER);
    const int status = std::system(line.c_str());
    const std::string out = File::ReadAllText(folder + "/out");
    for (const std::string& text : Strings::Split(out, '\n'))
        if (text.starts_with("{\"sidebyside\""))
            if (auto report = Json::TryParse(text); report && status == 0)
                return report;
    state.SkipWithError(("The drag beside the plain program failed: " + out.substr(0, 2000)).c_str());
    return std::nullopt;
}

/// The ratio is the dragged frame's processor time over the plain picture's.
void DraggedBoutiqueBesidePlain(benchmark::State& state)
{
    const TemporaryDirectory folder;
    const std::string data = FirstHoursData(state, folder.Path());
    if (data.empty())
        return;
    // The sales of the hours away, and the deal of the day, are closed first: the drag is of the boutique.
    File::WriteAllText(
        folder.Path() + "/side.play",
        fmt::format("wait OrderButton 60\nrun 5\nif SalesReport back\nrun 2\nif SpecialDealTexture back\n"
                    "run 2\nsidebyside {}\n",
                    Frames));
    double game = 0, plain = 0, gameWall = 0, plainWall = 0, drawing = 0;
    Json last;
    for (auto _ : state) {
        const std::optional<Json> report = DragBesidePlain(state, folder.Path(), data);
        if (!report)
            return;
        if ((*report)["moved"].AsDouble() < Frames) {
            state.SkipWithError("The camera stood still in a frame of the drag");
            return;
        }
        game += (*report)["game_ms"].AsDouble();
        plain += (*report)["plain_ms"].AsDouble();
        gameWall += (*report)["game_wall_ms"].AsDouble();
        plainWall += (*report)["plain_wall_ms"].AsDouble();
        drawing += (*report)["game_drawing_ms"].AsDouble();
        state.SetIterationTime((*report)["game_ms"].AsDouble() / 1000);
        last = *report;
    }
    const auto each = [&](double total) { return total / static_cast<double>(state.iterations()); };
    state.counters["game_ms"] = each(game);
    state.counters["plain_ms"] = each(plain);
    state.counters["ratio"] = game / plain;
    state.counters["game_wall_ms"] = each(gameWall);
    state.counters["plain_wall_ms"] = each(plainWall);
    state.counters["game_drawing_ms"] = each(drawing);
    for (const char* count : {"triangles", "draw_calls", "plain_triangles", "plain_draw_calls"})
        state.counters[count] = last[count].AsDouble();
    state.SetLabel(fmt::format("target ratio <= {} (the plain program is the reference)", MostRatio));
}

}

BENCHMARK(DraggedBoutiqueBesidePlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
