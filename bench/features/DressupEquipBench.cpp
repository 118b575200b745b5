#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestService.h"
#include "features/dressup/DressupViewModel.h"
#include "foundation/io/StoragePath.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "simulation/CharacterService.h"
#include "support/Folders.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/StateService.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

/// The dress-up screen on the player's own figure, over the game's data and art, outside a test run.
class OpenDressup : public ScreenTest, public StarterDataTest {
public:
    OpenDressup()
    {
        StarterDataTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(ART_FOLDER))
            std::filesystem::create_symlink(entry, Paths()->StreamingAssetsPath() / entry.path().filename());
        const auto packages = SceneObject::Create("Game")->AddComponent<Korrin::Services::AssetVornService>();
        Spawn(R"(<Include template="scenes/parts/DressupRig"/>)");
        // The game has made its services before any screen opens; leaving the player's own figure sends what she
        // wears, with her contest records, to her profile.
        Game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->AssetVornService = packages;
        Game->CharacterService = New<Korrin::Services::CharacterService>(Data, packages);
        Game->ContestService = New<Korrin::Services::ContestService>(Data);
        ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
        Dressup = New<DressupViewModel>();
        Dressup->Init();
        ShowBackdrop();
        ViewModelBase::ShowViewModel(Dressup);
        Settle();
        Dressup->OnEnter();
        DressupViewModel::Parameter param;
        param.CharacterId = 1;
        Dressup->ShowStaff(param);
        Play("run 1");
    }
    ~OpenDressup() override
    {
        Dressup->OnLeave();
        TearDown();
    }
    void TestBody() override {}

    Ptr<DB::Product> Product(const std::string& name)
    {
        return FirstOrDefault(Data->ProductList().Values(), [&](const auto& product) { return product->Name == name; });
    }
    void Run(double seconds) { Play(fmt::format("run {}", seconds)); }

    Handle<GameController> Game;
    Ptr<DressupViewModel> Dressup;
};

/// A tap on a garment whose package is loaded already: it is put on (or, every other time, taken off) and stored.
/// The aim is under 16 ms.
void PutOnACachedGarment(benchmark::State& state)
{
    OpenDressup screen;
    const auto dress = screen.Product("Sea Breeze");
    // Loaded once, so that the package is in the cache.
    screen.Dressup->OnSelected(dress);
    screen.Run(1);
    screen.Dressup->OnSelected(dress);
    screen.Run(0.2);
    for (auto _ : state)
        screen.Dressup->OnSelected(dress);
    state.SetLabel("target < 16 ms");
}
BENCHMARK(PutOnACachedGarment)->Unit(benchmark::kMillisecond)->Iterations(40);

}
