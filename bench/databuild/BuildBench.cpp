/*
 * Times a whole build of the game database from CSV sheets at three sizes and fits the times to a
 * linear curve. The sheets are written once per run, before timing; the iterations then build from
 * that folder into the same app.db.
 */
#include "databuild/GameDataBuild.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/io/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

namespace {

/// The starter sheets and that many more products, each with an item of its own.
void WriteSheets(const TemporaryDirectory& folder, int products)
{
    for (const std::string& sheet : Directory::Files(SHEET_FOLDER))
        File::Copy(sheet, folder / Path::FileName(sheet));
    // Every {0} in a pattern becomes the row's id. Both sheets get the same ids from 100,000 up,
    // so product 100,000 names item 100,000.
    const auto extend = [&](const char* sheet, const char* pattern) {
        std::string lines;
        for (int id = 100'000; id < 100'000 + products; ++id)
            lines += fmt::format(fmt::runtime(pattern), id);
        File::AppendAllText(folder / sheet, lines);
    };
    extend("Item - Qoxa - Item.csv", "Y,{0},,1,vorn,{0},{0},1001,,none\n");
    extend("Product - Qoxa - Product.csv", "Y,{0},Dress "
                                           "{0},2,{0},,1,1,0,0,50,0,80,0,20,7,10,17,3.33,5,1,No,0,Romantic,,,,,,Pink,,,"
                                           "\"0,0,0\",\"0,0,0\",\"0,0,0\",\"0,0,0\"\n");
}

void BuildGameData(benchmark::State& state)
{
    const TemporaryDirectory folder;
    WriteSheets(folder, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A failed build marks the run as an error and ends the loop.
        if (!Korrin::CSVImporters::GameDataBuild(folder.Path()).Run(folder / "app.db", folder.Path()))
            state.SkipWithError("The build failed");
    }
    // The fit uses the number of added products; the starter rows are not counted.
    state.SetComplexityN(state.range(0));
    state.SetLabel("target linear, < 5 s at 50000");
}

}

BENCHMARK(BuildGameData)
    ->Arg(5'000)
    ->Arg(20'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
