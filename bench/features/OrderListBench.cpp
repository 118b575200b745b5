#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Product.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/catalogue/AssetPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int CatalogueSize = 5000;
constexpr int GridCells = 12;

/// A started player over the game's own data and 5,000 more products made from its own, of every level, category
/// and brand, outside a test run.
class OrderingPlayer : public StarterDataTest {
public:
    OrderingPlayer()
    {
        SetUp();
        const auto models = Data->ProductList().Values();
        std::vector<Ptr<DB::Product>> products;
        for (int index = 0; index < CatalogueSize; ++index) {
            const auto& model = models.at(static_cast<std::size_t>(index) % models.size());
            auto product = New<DB::Product>();
            product->ProductId = 100000 + index;
            product->ItemId = model->ItemId;
            product->PropsId = model->PropsId;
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
        Database->Connection()->InsertAll(products);
        // The next launch reads the catalogue with them.
        Reopen();
        StartPlayer();
        // The cells ask whether a quest still holds a product back.
        _game = SceneObject::Create("Game")->AddComponent<GameController>();
        _game->UserDataService = Data;
        _game->SetQuestService(New<Korrin::Services::QuestService>(Data));
        _game->QuestService()->Preload();
    }
    ~OrderingPlayer() override
    {
        DestroyNow(_game->GetObject());
        TearDown();
    }
    void TestBody() override {}

private:
    Handle<GameController> _game;
};

/// The catalogue as the order screen holds it: its panel, and the twelve cells of the grid.
struct Catalogue {
    Catalogue()
    {
        for (int index = 0; index < GridCells; ++index)
            Cells.push_back(Panel->CreateCell());
    }

    void Fill(int first) const
    {
        for (int index = 0; index < GridCells; ++index)
            Panel->FillCell(Cells[static_cast<std::size_t>(index)], first + index);
    }

    Ptr<AssetPanelViewModel> Panel = New<AssetPanelViewModel>();
    std::vector<Ptr<ProductElementViewModel>> Cells;
};

/// Opening the order screen on its first tab, whose all-categories group lists every product: the tab's categories,
/// the group's products, the filter's choices, the player's filter, the sort, and the filling of the grid's cells.
/// The aim is under 30 ms.
void OpenTheOrderScreenOn5000(benchmark::State& state)
{
    OrderingPlayer player;
    const Catalogue catalogue;
    for (auto _ : state) {
        catalogue.Panel->Clear();
        catalogue.Panel->Init(static_cast<int>(DB::CategoryUITabGroupEnum::FASHION));
        catalogue.Panel->SelectCategory(AssetPanelViewModel::AllId);
        catalogue.Fill(0);
    }
    state.counters["shown"] = static_cast<double>(catalogue.Panel->DisplayProductList->size());
    state.SetLabel("target < 30 ms");
}
BENCHMARK(OpenTheOrderScreenOn5000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Changing the sort of the open screen, which keeps the order for the next time. Argument 0 to 2 sort by cost,
/// time and level; the aim is under 30 ms.
void SortTheOrderScreenOn5000(benchmark::State& state)
{
    OrderingPlayer player;
    const Catalogue catalogue;
    catalogue.Panel->Init(static_cast<int>(DB::CategoryUITabGroupEnum::FASHION));
    catalogue.Panel->SelectCategory(AssetPanelViewModel::AllId);
    const AssetSortOrder orders[] = {AssetSortOrder::CostAscending, AssetSortOrder::TimeAscending,
                                     AssetSortOrder::LevelAscending};
    const AssetSortOrder order = orders[state.range(0)];
    for (auto _ : state) {
        catalogue.Panel->SortAssetsCommand.Execute(order);
        catalogue.Fill(0);
    }
    state.counters["shown"] = static_cast<double>(catalogue.Panel->DisplayProductList->size());
    state.SetLabel("target < 30 ms");
}
BENCHMARK(SortTheOrderScreenOn5000)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(0)->Arg(1)->Arg(2);

/// Scrolling the open screen to its end and back, a row at a time: the grid's twelve cells are filled anew at each
/// step. That the grid makes no new card as it scrolls is tested with the list itself.
void ScrollTheOrderScreenOn5000(benchmark::State& state)
{
    OrderingPlayer player;
    Catalogue catalogue;
    catalogue.Panel->Init(static_cast<int>(DB::CategoryUITabGroupEnum::FASHION));
    catalogue.Panel->SelectCategory(AssetPanelViewModel::AllId);
    const int shown = static_cast<int>(catalogue.Panel->DisplayProductList->size());
    for (auto _ : state) {
        // Three products to a row.
        for (int first = 0; first + GridCells <= shown; first += 3)
            catalogue.Fill(first);
        for (int first = shown - GridCells; first >= 0; first -= 3)
            catalogue.Fill(first);
    }
    state.counters["fills"] = benchmark::Counter(static_cast<double>(2 * (shown / 3) * GridCells),
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("no target: the cells are reused");
}
BENCHMARK(ScrollTheOrderScreenOn5000)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The same player with the order screen itself, its template and its pictures, in the real engine.
class OrderingOnScreen : public ScreenTest, public StarterDataTest {
public:
    OrderingOnScreen()
    {
        SetUp();
        LinkBuiltArt();
        const auto models = Data->ProductList().Values();
        std::vector<Ptr<DB::Product>> products;
        for (int index = 0; index < CatalogueSize; ++index) {
            const auto& model = models.at(static_cast<std::size_t>(index) % models.size());
            auto product = New<DB::Product>();
            product->ProductId = 100000 + index;
            product->Name = model->Name;
            product->ItemId = model->ItemId;
            product->PropsId = model->PropsId;
            product->CategoryId = model->CategoryId;
            product->BrandId = model->BrandId;
            product->UnlockLevel = model->UnlockLevel + index % 7;
            product->OrderTime = model->OrderTime + index % 600;
            products.push_back(product);
        }
        Database->Connection()->InsertAll(products);
        Reopen();
        StartPlayer();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        _game = game->AddComponent<GameController>();
        _game->UserDataService = Data;
        _game->CurrentBoutiqueId = 1;
        _game->CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
        _game->SetQuestService(New<Korrin::Services::QuestService>(Data));
        _game->QuestService()->Preload();
        Order = New<OrderViewModel>();
        Order->Init();
        ShowBackdrop();
        ViewModelBase::ShowViewModel(Order);
        Settle();
    }
    ~OrderingOnScreen() override { TearDown(); }
    void TestBody() override {}

    /// As the screen is left and entered again, to one frame in which its grid has bound its cards.
    void EnterAgain()
    {
        Order->AssetPanel->Clear();
        Order->OnEnter();
        RunFrames(1);
    }

    Ptr<OrderViewModel> Order;

private:
    Handle<GameController> _game;
};

/// Opening the real order screen on 5,000 products: the view model's work, then one frame in which the grid binds its
/// cards, lays them out, and the screen is drawn. The aim is under 30 ms.
void OpenTheOrderScreenOn5000WithItsView(benchmark::State& state)
{
    OrderingOnScreen screen;
    for (auto _ : state)
        screen.EnterAgain();
    state.counters["shown"] = static_cast<double>(screen.Order->AssetPanel->DisplayProductList->size());
    state.SetLabel("target < 30 ms");
}
BENCHMARK(OpenTheOrderScreenOn5000WithItsView)->Unit(benchmark::kMillisecond)->Iterations(20);

}
