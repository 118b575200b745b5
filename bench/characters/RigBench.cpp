/*
 * Times the assembly of one figure, again and again, after the packages have been preloaded. The
 * launch and the preload come before the loop, and each figure is destroyed with the timer paused,
 * so neither counts.
 */
#include "assets/vorn/VornLoader.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/Character.h"
#include "engine/scene/Frame.h"
#include "engine/scene/SceneObject.h"
#include "runtime/io/TemporaryDirectory.h"

#include "ArtLaunch.h"

#include <benchmark/benchmark.h>

using Vessa::Vorn::Character;

namespace {

/// A figure that loads its own packages, assembled from those that the pool preloaded: the aim is under 20 ms.
void AssembleRigFromCachedPackages(benchmark::State& state)
{
    const TemporaryDirectory data;
    LaunchWithTheArt(data.Path());
    Korrin::Services::AssetVornService::InitForVorn();
    Character::PreloadAll();

    for (auto _ : state) {
        const auto figure = Character::Instantiate("Figure");
        figure->LoadFemale(false, {});
        // Checked straight after the load, with no frame run between, so the assembly has to be
        // complete when LoadFemale returns.
        if (!figure->CharacterLoaded())
            state.SkipWithError("the figure did not assemble");
        state.PauseTiming();
        DestroyNow(figure->GetObject());
        Frame::Run();
        state.ResumeTiming();
    }
    state.SetLabel("target < 20 ms");
    Character::ClearSharedVornLoaders();
    Frame::Shutdown();
}
// A fixed count, so that every run assembles 100 figures.
BENCHMARK(AssembleRigFromCachedPackages)->Unit(benchmark::kMillisecond)->Iterations(100);

}
