#include "data/catalogue/Product.h"
#include "features/dressup/DressupFiltering.h"
#include "features/dressup/DressupSorting.h"
#include "player/UserDataService.h"
#include "support/game/PlayerDataTest.h"

#include <benchmark/benchmark.h>

namespace {

/// A started player over the game's own data, outside a test run.
class StartedPlayer : public StarterDataTest {
public:
    StartedPlayer() { SetUp(); }
    ~StartedPlayer() override { TearDown(); }
    void TestBody() override {}
    using StarterDataTest::Data;
};

/// Opening a list of 5,000 garments: the filter's choices, the filter and the sort, as every tab and category does.
/// The aim is under 30 ms. The arguments 1 to 3 time the three steps alone.
void OpenAListOf5000(benchmark::State& state)
{
    StartedPlayer player;
    UserDataService& data = *player.Data;
    const auto catalogue = data.ProductList().Values();
    std::vector<Ptr<IDressupObject>> objects;
    for (int index = 0; index < 5000; ++index) {
        auto product = New<DB::Product>();
        const auto& model = catalogue.at(static_cast<std::size_t>(index) % catalogue.size());
        product->ProductId = 100000 + index;
        product->ItemId = model->ItemId;
        product->CategoryId = model->CategoryId;
        product->Name = model->Name;
        product->UnlockLevel = model->UnlockLevel + index % 7;
        product->DesignCost = model->DesignCost + index;
        objects.push_back(product);
    }
    const auto filter = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    if (state.range(0) == 1) {
        for (auto _ : state)
            benchmark::DoNotOptimize(DressupFilterOptions(data, objects).FilterBrandList.data());
        return state.SetLabel("a part of /0");
    }
    if (state.range(0) == 2) {
        const FilterOptions options = DressupFilterOptions(data, objects);
        for (auto _ : state)
            benchmark::DoNotOptimize(FilterDressupObjects(data, objects, *filter, options).data());
        return state.SetLabel("a part of /0");
    }
    if (state.range(0) == 3) {
        for (auto _ : state)
            benchmark::DoNotOptimize(SortDressupObjects(data, objects, AssetSortOrder::LevelDescending).data());
        return state.SetLabel("a part of /0");
    }
    for (auto _ : state) {
        const FilterOptions options = DressupFilterOptions(data, objects);
        const auto shown = SortDressupObjects(data, FilterDressupObjects(data, objects, *filter, options),
                                              AssetSortOrder::LevelDescending);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetLabel("target < 30 ms");
}
BENCHMARK(OpenAListOf5000)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}
