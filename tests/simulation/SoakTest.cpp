#include "data/user/UserCharacter.h"
#include "engine/resources/Resources.h"
#include "kits/behaviour/Mind.h"
#include "simulation/BoutiqueTest.h"
#include "simulation/FeederCharacter.h"
#include "simulation/FurnishedBoutiqueTest.h"
#include "simulation/StaffCharacter.h"
#include "simulation/pets/FeederAIModelComponent.h"
#include "simulation/pets/FeederTaskManager.h"
#include "simulation/pets/PetView.h"
#include "simulation/staff/StaffAIModelComponent.h"
#include "simulation/staff/StaffTask.h"
#include "simulation/staff/StaffTaskManager.h"

#include <gmock/gmock.h>
#include <map>

namespace {

/// Game time passes on the virtual clock; shoppers come as the spawner lets them, staff work, and the cat's every wish
/// to play is answered as a player's tap on its button would: it calls the feeder. Nobody may stay stuck, and
/// everything claimed must come back.
class SoakTest : public BoutiqueTest, public testing::WithParamInterface<int> {
protected:
    static constexpr double MostSecondsOnTheFloor = 120;

    void Populate()
    {
        Random::Shared().Seed(GetParam());
        for (const int id : {40}) {
            const auto row = New<DB::UserCharacter>();
            row->CharacterId = id;
            Characters->AddStaff(row);
        }
        Characters->AddFeeder(Data->GetCharacter(50));
        const auto pet = Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), Vector3(6.5f, 0, 6.5f),
                                     Quaternion::Identity)
                             ->GetComponent<PetView>();
        // The test scene has no overlay camera, so the cat has no button to tap.
        _wishes = pet->BehaviorTree->EventRaised.Subscribe([pet](const Ai::MindEvent& event) {
            if (event.Name == "RequestPlay" && pet)
                pet->RequestPlay();
        });
    }

    /// Plays on, a customer every few seconds, and notes how long each character has been busy with one thing.
    void Play(double seconds, bool spawn)
    {
        for (double passed = 0; passed < seconds; passed += Step) {
            if (spawn && (_sinceSpawn += Step) >= 12 && Characters->CanSpawnCustomer()) {
                _sinceSpawn = 0;
                Characters->AddCustomer(Data->GetCharacter(50));
                ++Spawned;
            }
            if (spawn && (_sinceTask += Step) >= 20) {
                _sinceTask = 0;
                RequestWork();
            }
            RunSeconds(Step);
            _clock += Step;
            Watch();
        }
    }

    /// A clean-up at a piece, or help for a shopper on the floor; each must end once, well or not.
    void RequestWork()
    {
        const int number = Requested++;
        const auto ended = [this, number] { ++Outcomes[number]; };
        const auto& list = Characters->CharacterList;
        const auto shopper = std::ranges::find_if(list, [](const auto& c) { return c->IsCustomer(); });
        const auto task = shopper != list.end() && number % 2 == 0
                              ? StaffTask::Create(HandleActionType::Assist, 0, (*shopper)->CharacterInstanceId)
                              : StaffTask::Create(HandleActionType::CleanUp, Shelves[number % 2]->UserFurnitureId);
        task->AddSuccessAction([ended](const auto&) { ended(); })->AddFailureAction(ended);
        Characters->RequestStaffTask(task);
    }

    void Watch()
    {
        std::map<int, double> seen;
        for (const auto& character : Characters->CharacterList) {
            const int id = character->CharacterInstanceId;
            bool busy = character->IsCustomer();
            if (const auto staff = character->GetAI<StaffAIModelComponent>())
                busy = !staff->AvailableForBoth();
            if (const auto feeder = character->GetAI<FeederAIModelComponent>()) {
                busy = !feeder->Available();
                FeederVisits += busy && !_busySince.contains(id);
            }
            if (!busy)
                continue;
            seen[id] = _busySince.contains(id) ? _busySince.at(id) : _clock;
            Longest = std::max(Longest, _clock - seen[id]);
        }
        _busySince = std::move(seen);
    }

    static constexpr double Step = 1;
    int Spawned = 0;
    int Requested = 0;
    std::map<int, int> Outcomes;
    int FeederVisits = 0;
    double Longest = 0;

private:
    Subscription _wishes;
    double _clock = 0;
    double _sinceSpawn = 100;
    double _sinceTask = 0;
    std::map<int, double> _busySince;
};

TEST_P(SoakTest, NobodyIsStuckAndEverythingClaimedComesBack)
{
    Populate();
    Play(60, true);
    const int warm = SceneThing::LiveCount();
    Play(15 * 60, true);
    const int busy = SceneThing::LiveCount();
    Play(3 * 60, false);

    EXPECT_GT(Spawned, 20);
    EXPECT_GT(FeederVisits, 2);
    EXPECT_GT(Requested, 40);
    for (int task = 0; task < Requested; ++task)
        EXPECT_EQ(Outcomes[task], 1) << "task " << task;
    EXPECT_LE(Longest, MostSecondsOnTheFloor);
    EXPECT_EQ(Characters->GetCustomerCount(), 0);
    EXPECT_EQ(Rack->CharacterQueue()->Count(), 0);
    EXPECT_EQ(Register->CharacterQueue()->Count(), 0);
    EXPECT_TRUE(Characters->StaffTasks()->WaitingList().empty());
    EXPECT_TRUE(Characters->FeederTasks()->WaitingList().empty());
    EXPECT_LT(busy - warm, 60) << "things keep being made";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, testing::Values(1, 2, 3));

}

namespace {

/// The short run of the eight-hour benchmark: the boutique furnished as in the game, the register and the rack
/// dragged elsewhere while people use them, and the rack selling out and stocked again; then the floor empties.
class FurnishedSoakTest : public FurnishedBoutiqueTest, public testing::WithParamInterface<int> {};

TEST_P(FurnishedSoakTest, SalesGoOnWhilePiecesMoveAndSellOutAndEverythingClaimedComesBack)
{
    Populate(GetParam());
    Play(3 * 60, true);
    Play(3 * 60, false);
    const int warm = SceneThing::LiveCount();
    Play(12 * 60, true);
    Play(4 * 60, false);

    EXPECT_GE(Sold, DressesPerStocking);
    EXPECT_GE(SoldOut, 1);
    EXPECT_GE(Moves, 3);
    EXPECT_EQ(Stuck, 0) << "the longest a character stood still: " << LongestStill << " s";
    EXPECT_EQ(Characters->GetCustomerCount(), 0);
    EXPECT_EQ(HeldSquares(), 0);
    EXPECT_EQ(QueuePlaces(), 0);
    EXPECT_EQ(WaitingTasks(), 0);
    EXPECT_LT(SceneThing::LiveCount() - warm, 100) << "things keep being made";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FurnishedSoakTest, testing::Values(1, 2));

}
