#include "kits/paths/PathSearch.h"
#include "runtime/Random.h"

#include "Reference.h"

#include <benchmark/benchmark.h>

namespace {

/// A fifth of the floor is furniture, so some targets cannot be reached and the search floods all of it.
struct Floor {
    Floor()
    {
        graph.Scan({.Width = 40, .Depth = 40});
        for (int obstacle = 0; obstacle < 350; ++obstacle)
            graph.Apply({Bounds(Anywhere(), Vector3::One / 2), false, false});
        targets.resize(50);
        std::ranges::generate(targets, [this] { return Anywhere(); });
    }

    Vector3 Anywhere() { return graph.PositionOf(random.Next(graph.NodeCount())); }

    Random random{1};
    GridGraph graph;
    std::vector<Vector3> targets;
};

/// What the same answers cost when each target is a search of its own.
void FiftySearchesOfOneTargetOnFortyByForty(benchmark::State& state)
{
    const Floor floor;
    const double seconds = Reference::Loop(state, [&] {
        for (const Vector3& target : floor.targets)
            benchmark::DoNotOptimize(PathSearch::Run(floor.graph, Vector3::Zero, {&target, 1}));
    });
    state.counters["targets"] = double(floor.targets.size());
    Reference::Keep(state, "FiftySearchesOfOneTargetOnFortyByForty", seconds);
}
BENCHMARK(FiftySearchesOfOneTargetOnFortyByForty)->Unit(benchmark::kMillisecond);

/// One request with fifty targets is one search.
void FiftyTargetsOnFortyByForty(benchmark::State& state)
{
    const Floor floor;
    const double seconds = Reference::Loop(
        state, [&] { benchmark::DoNotOptimize(PathSearch::Run(floor.graph, Vector3::Zero, floor.targets)); });
    state.counters["targets"] = double(floor.targets.size());
    Reference::Compare(state, "FiftySearchesOfOneTargetOnFortyByForty", seconds, "target < 0.5 ms");
}
BENCHMARK(FiftyTargetsOnFortyByForty)->Unit(benchmark::kMillisecond);

}
