/*
 * Times one change of dress on a single close-up figure, swapping two dresses back and forth. The
 * art is launched and the figure spawned first, then a few untimed changes warm things up. Each
 * timed change is followed by an untimed frame.
 */
#include "characters/Shopper.h"
#include "data/catalogue/Item.h"
#include "engine/scene/Frame.h"
#include "runtime/io/TemporaryDirectory.h"

#include "ArtLaunch.h"

#include <benchmark/benchmark.h>

using namespace Korrin::Services;

namespace {

Ptr<DB::Item> Garment(int id, int category)
{
    auto item = New<DB::Item>();
    item->ItemId = id;
    item->AssetType = "vorn";
    item->AppLibrary3DTextureId = id;
    item->CategoryId = category;
    return item;
}

// The art is launched before the service is added to its object; the benchmark needs that service
// to spawn the figure.
Handle<AssetVornService> Start(const std::string& dataFolder)
{
    LaunchWithTheArt(dataFolder);
    return SceneObject::Create("Game")->AddComponent<AssetVornService>();
}

/// Changing the dress of the close-up figure on the dress-up screen, once both dresses have been read: the aim is
/// under 16 ms, one frame.
void PutOnACachedDress(benchmark::State& state)
{
    const TemporaryDirectory data;
    const auto packages = Start(data.Path());
    const ItemList outfit{Garment(20501, 5), Garment(21701, 17)};
    const auto figure = SpawnShopper(packages, outfit, false, true);
    const auto equipment = figure->GetComponent<EquipmentController>();
    const std::array dresses{Garment(801, 1), Garment(20101, 1)};
    // Index must be 0 or 1: it picks the dress to put on, and 1 - index the one to take off.
    const auto change = [&](int index) {
        const auto& off = dresses.at(static_cast<std::size_t>(1 - index));
        const auto& on = dresses.at(static_cast<std::size_t>(index));
        // The parts touched by either step are joined, so one material refresh covers both.
        const auto parts = equipment->UnequipItem(off) | equipment->EquipItem(on);
        equipment->AdjustHeelHeight();
        equipment->RefreshMaterials(parts);
        equipment->PlayAssetAnimations();
    };
    // Runs 0, 1, 0, 1 and so ends with dress 1 on; the timed loop starts at 0, which makes its
    // first change a real one.
    for (int warm = 0; warm < 4; ++warm)
        change(warm % 2);
    int index = 0;
    for (auto _ : state) {
        change(index);
        index = 1 - index;
        state.PauseTiming();
        Frame::Run();
        state.ResumeTiming();
    }
    state.SetLabel("target < 16 ms");
    Frame::Shutdown();
}
BENCHMARK(PutOnACachedDress)->Unit(benchmark::kMillisecond)->Iterations(200);

}
