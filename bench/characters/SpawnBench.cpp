/*
 * Times the spawning of a dressed shopper and checks that nothing piles up as shoppers come and
 * go. One service and one outfit are shared by all of them, and each shopper leaves before the
 * next is spawned, so what is still held at the end has been left behind.
 */
#include "characters/Shopper.h"
#include "data/catalogue/Item.h"
#include "engine/scene/Frame.h"
#include "runtime/io/TemporaryDirectory.h"

#include "ArtLaunch.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace Korrin::Services;

namespace {

/// A dress, shoes, a bag, hair, blush, brows and lipstick, and a skin colour.
ItemList Outfit()
{
    ItemList outfit;
    for (const auto& [id, category] :
         {std::pair{801, 1}, {20501, 5}, {20601, 6}, {21701, 17}, {23701, 37}, {23901, 39}, {24001, 40}}) {
        // The list holds handles, so the reference is to the item itself and filling it in
        // afterwards changes what the list holds.
        DB::Item& item = *outfit.emplace_back(New<DB::Item>());
        item.AssetType = "vorn";
        item.AppLibrary3DTextureId = id;
        item.CategoryId = category;
    }
    // The skin colour has no package id; it is carried as JSON in the item.
    DB::Item& skin = *outfit.emplace_back(New<DB::Item>());
    skin.AssetType = "json";
    skin.CategoryId = 16;
    skin.JsonType = "skin_color";
    skin.JsonData = R"({"r":0.7,"g":0.5,"b":0.4})";
    return outfit;
}

Handle<AssetVornService> Start(const std::string& dataFolder)
{
    LaunchWithTheArt(dataFolder);
    return SceneObject::Create("Game")->AddComponent<AssetVornService>();
}

/// The aim is under 8 ms, and no growth of memory or of live things over 500 shoppers.
void SpawnDressedShopper(benchmark::State& state)
{
    const TemporaryDirectory data;
    const auto packages = Start(data.Path());
    const ItemList outfit = Outfit();
    const auto leave = [](Handle<SceneObject> shopper) {
        Destroy(shopper);
        Frame::Run();
    };
    // Five untimed shoppers come first, so that what is allocated once and then kept is not
    // counted as growth.
    for (int warm = 0; warm < 5; ++warm)
        leave(SpawnShopper(packages, outfit, false, false));

    // Bytes in use by malloc. Over 500 iterations, 1 KB left behind by each shopper would show as
    // 500 in grown_kb.
    const double memory = mallinfo2().uordblks;
    const int things = SceneThing::LiveCount();
    for (auto _ : state) {
        const auto shopper = SpawnShopper(packages, outfit, false, false);
        state.PauseTiming();
        leave(shopper);
        state.ResumeTiming();
    }
    state.counters["grown_kb"] = (mallinfo2().uordblks - memory) / 1024;
    state.counters["grown_things"] = SceneThing::LiveCount() - things;
    state.SetLabel("target < 8 ms, grown_kb and grown_things near 0");
    Frame::Shutdown();
}
BENCHMARK(SpawnDressedShopper)->Unit(benchmark::kMillisecond)->Iterations(500);

}
