#include "kits/paths/PathSearch.h"
#include "runtime/Random.h"

#include <benchmark/benchmark.h>

namespace {

/// A fifth of the floor is furniture, so some targets cannot be reached and the search floods all of it.
void FiftyTargetsOnFortyByForty(benchmark::State& state)
{
    Random random(1);
    GridGraph graph;
    graph.Scan({.Width = 40, .Depth = 40});
    const auto anywhere = [&] { return graph.PositionOf(random.Next(graph.NodeCount())); };
    for (int obstacle = 0; obstacle < 350; ++obstacle)
        graph.Apply({Bounds(anywhere(), Vector3::One / 2), false, false});
    std::vector<Vector3> targets(50);
    std::ranges::generate(targets, anywhere);

    for (auto _ : state)
        benchmark::DoNotOptimize(PathSearch::Run(graph, Vector3::Zero, targets));
}
BENCHMARK(FiftyTargetsOnFortyByForty)->Unit(benchmark::kMillisecond);

}
