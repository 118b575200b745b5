#include "assets/vorn/VornLoader.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/Character.h"
#include "engine/Application.h"
#include "engine/scene/Frame.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "runtime/io/TemporaryDirectory.h"
#include "services/platform/VessaApplicationDetails.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace Vessa::IO;
using Vessa::Vorn::Character;

namespace {

/// A figure that loads its own packages, assembled from those that the pool preloaded: the aim is under 20 ms.
void AssembleRigFromCachedPackages(benchmark::State& state)
{
    const TemporaryDirectory data;
    Application::Launch({.DataFolder = data.Path()});
    const auto paths = StoragePath::Instantiate(New<VessaApplicationDetails>());
    FileRequestManager::Instantiate(paths, PlatformFileUtilities::Instantiate());
    for (const auto& entry : std::filesystem::directory_iterator(ART_FOLDER))
        std::filesystem::create_symlink(entry, paths->StreamingAssetsPath() / entry.path().filename());
    Korrin::Services::AssetVornService::InitForVorn();
    Character::PreloadAll();

    for (auto _ : state) {
        const auto figure = Character::Instantiate("Figure");
        figure->LoadFemale(false, {});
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
BENCHMARK(AssembleRigFromCachedPackages)->Unit(benchmark::kMillisecond)->Iterations(100);

}
