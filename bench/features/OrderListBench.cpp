#include "data/catalogue/Product.h"
#include "features/orders/catalogue/ProductElementViewModel.h"
#include "features/orders/catalogue/ProductFilter.h"
#include "features/orders/catalogue/ProductSorting.h"
#include "features/settings/FilterParm.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "support/game/PlayerDataTest.h"

#include <benchmark/benchmark.h>

namespace {

/// A started player over the game's own data, outside a test run.
class OrderingPlayer : public StarterDataTest {
public:
    OrderingPlayer() { SetUp(); }
    ~OrderingPlayer() override { TearDown(); }
    void TestBody() override {}
    using StarterDataTest::Data;
};

/// 5,000 products made from the game's own, of every level, category and brand.
std::vector<Ptr<DB::Product>> Catalogue(UserDataService& data)
{
    const auto models = data.ProductList().Values();
    std::vector<Ptr<DB::Product>> products;
    for (int index = 0; index < 5000; ++index) {
        const auto& model = models.at(static_cast<std::size_t>(index) % models.size());
        auto product = New<DB::Product>();
        product->ProductId = 100000 + index;
        product->ItemId = model->ItemId;
        product->CategoryId = model->CategoryId;
        product->BrandId = model->BrandId;
        product->Name = model->Name;
        product->IsHidden = model->IsHidden;
        product->UnlockQuestId = model->UnlockQuestId;
        product->BoutiqueId = model->BoutiqueId;
        product->UnlockLevel = model->UnlockLevel + index % 7;
        product->DesignCost = model->DesignCost + index % 300;
        product->OrderCost = model->OrderCost + index % 200;
        product->OrderTime = model->OrderTime + index % 600;
        products.push_back(product);
    }
    return products;
}

/// Opening the order screen on a group of 5,000 products, or changing its sort: the filter's choices, the filter, the
/// sort and the filling of the grid's twelve cells, which the screen keeps and refills as it scrolls. The aim is under
/// 30 ms. Argument 0 opens with the player's filter; 1 to 3 re-sort by cost, time and level.
void OpenTheOrderScreenOn5000(benchmark::State& state)
{
    OrderingPlayer player;
    UserDataService& data = *player.Data;
    const auto products = Catalogue(data);
    std::vector<Ptr<ProductElementViewModel>> cells;
    for (int index = 0; index < 12; ++index)
        cells.push_back(
            New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{}));
    const AssetSortOrder orders[] = {AssetSortOrder::TimeDescending, AssetSortOrder::CostAscending,
                                     AssetSortOrder::TimeAscending, AssetSortOrder::LevelAscending};
    const AssetSortOrder order = orders[state.range(0)];
    const bool reopen = state.range(0) == 0;
    FilterOptions options = ProductFilter::OptionsOf(products, true, true);
    for (auto _ : state) {
        if (reopen)
            options = ProductFilter::OptionsOf(products, true, true);
        const ProductFilter filter(data.OrderFilterParm, options);
        const auto shown = SortProducts(
            filter.IsRestricting() ? Filter(products, [&](const auto& product) { return filter.Passes(*product); })
                                   : products,
            order);
        for (std::size_t index = 0; index < cells.size() && index < shown.size(); ++index)
            cells[index]->UpdateAsset(shown[index], false);
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["shown"] = static_cast<double>(SortProducts(products, order).size());
}
BENCHMARK(OpenTheOrderScreenOn5000)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}
