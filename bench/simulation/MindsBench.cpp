// The logic of one frame with the boutique full of people: 18 characters (two of staff, the feeder and shoppers that
// come as others leave), a cat, and 100 pieces of furniture. The aim is under 1 ms at the median and 4 ms at the 99th
// percentile. A second benchmark plays eight game hours on each of ten seeds and reports what was left behind.

#include "characters/packages/AssetVornService.h"
#include "data/user/UserCharacter.h"
#include "engine/resources/Resources.h"
#include "engine/script/FrameStatistics.h"
#include "runtime/Random.h"
#include "simulation/BoutiqueTest.h"
#include "simulation/CharacterQueue.h"
#include "simulation/pets/PetView.h"
#include "simulation/staff/StaffTaskManager.h"

#include <benchmark/benchmark.h>

namespace {

class Boutique : public BoutiqueTest {
public:
    /// Figures with bodies, dressed and animated from the shipped packages, as in the game.
    Boutique()
    {
        SetUp();
        const auto packages = SceneObject::Create("Game")->AddComponent<Korrin::Services::AssetVornService>();
        Game->CharacterService = New<Korrin::Services::CharacterService>(Data, packages);
        Characters = Game->CharacterService;
    }
    ~Boutique() override { TearDown(); }

    void Populate(int seed)
    {
        Random::Shared().Seed(seed);
        for (int piece = 0; piece < 100; ++piece) {
            const auto row = AddPiece(100 + piece, 1, 0, 0);
            row->Furniture = Data->GetFurniture(1);
            Data->UserFurnitureList().push_back(row);
        }
        for (int staff = 0; staff < 2; ++staff) {
            const auto row = New<DB::UserCharacter>();
            row->CharacterId = 40;
            Characters->AddStaff(row);
        }
        Characters->AddFeeder(Data->GetCharacter(50));
        Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), Vector3(6.5f, 0, 6.5f),
                    Quaternion::Identity);
    }

    /// Keeps the floor at 18 characters, adding one a second at most as the game's spawner does.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            if (++_frame % 30 == 0 && Characters->CharacterList.Count() < 18)
                Characters->AddCustomer(Data->GetCharacter(50));
            RunFrames(1);
        }
    }

    void SpawnOne()
    {
        Characters->AddCustomer(Data->GetCharacter(50));
        Characters->RemoveCustomer(Characters->CharacterList[Characters->CharacterList.Count() - 1]);
        RunFrames(1);
    }

    int WaitingTasks() const { return static_cast<int>(Characters->StaffTasks()->WaitingList().size()); }
    int RackQueue() const { return Rack->CharacterQueue()->Count(); }

private:
    void TestBody() override {}

    long _frame = 0;
};

double Field(const std::string& json, const std::string& key)
{
    const size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size() + 3));
}

void FullBoutiqueFrame(benchmark::State& state)
{
    Boutique boutique;
    boutique.Populate(1);
    boutique.Frames(300);
    FrameStatistics statistics;
    for (auto _ : state)
        boutique.Frames(1);
    const std::string report = statistics.Report();
    state.counters["logic_ms_median"] = Field(report, "logic_ms_median");
    state.counters["logic_ms_p99"] = Field(report, "logic_ms_p99");
    state.counters["live_objects"] = Field(report, "live_objects");
    state.SetLabel("target logic_ms_median < 1, logic_ms_p99 < 4");
}

void EightGameHours(benchmark::State& state)
{
    for (auto _ : state) {
        Boutique boutique;
        boutique.Populate(static_cast<int>(state.range(0)));
        boutique.Frames(30 * 60 * 10);
        const int warm = SceneThing::LiveCount();
        boutique.Frames(30 * 60 * 60 * 8);
        state.counters["live_growth"] = SceneThing::LiveCount() - warm;
        state.counters["waiting_tasks"] = boutique.WaitingTasks();
        state.counters["rack_queue"] = boutique.RackQueue();
    }
    state.SetLabel("target live_growth, waiting_tasks and rack_queue flat");
}

}

void SpawnAndRemoveShopper(benchmark::State& state)
{
    Boutique boutique;
    boutique.Populate(1);
    boutique.Frames(30);
    for (auto _ : state)
        boutique.SpawnOne();
    state.SetLabel("no target");
}

BENCHMARK(SpawnAndRemoveShopper)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(FullBoutiqueFrame)->Unit(benchmark::kMillisecond)->Iterations(3000);
BENCHMARK(EightGameHours)->DenseRange(1, 10)->Unit(benchmark::kSecond)->Iterations(1);
