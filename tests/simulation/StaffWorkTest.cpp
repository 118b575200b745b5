#include "foundation/time/GameTime.h"
#include "kits/paths/PathFinder.h"
#include "runtime/Collections.h"
#include "runtime/time/Clock.h"
#include "simulation/FeederCharacter.h"
#include "simulation/FurnishedBoutiqueTest.h"
#include "simulation/StaffCharacter.h"
#include "simulation/pets/FeederTask.h"
#include "simulation/staff/StaffTask.h"

#include <gmock/gmock.h>

namespace {

/// The furnished boutique with a single member of staff, who also works the register.
class StaffWorkTest : public FurnishedBoutiqueTest {
protected:
    void TearDown() override
    {
        _keepTheRegisterBusy = false;
        FurnishedBoutiqueTest::TearDown();
    }

    Ptr<DB::UserFurniture> PieceOf(int furnitureId) const
    {
        for (const auto& piece : Game->FurnitureService->FurnitureList)
            if (piece->UserFurniture->FurnitureId == furnitureId)
                return piece->UserFurniture;
        throw std::runtime_error(fmt::format("No piece {}", furnitureId));
    }

    /// A clean-up as a tap on a broom asks for it; it notes the engine second at which the work at the piece began,
    /// and whether it was given up.
    void AskToClean(const Ptr<DB::UserFurniture>& piece, std::optional<double>& begun)
    {
        Characters->RequestStaffTask(StaffTask::Create(HandleActionType::CleanUp, piece->UserFurnitureId)
                                         ->AddStartAction([&begun] { begun = Time::SinceStart(); })
                                         ->AddFailureAction([this] { ++GivenUp; }));
    }

    /// The game's clock as a return to the game sets it, after `seconds` away from it.
    void ComeBackAfter(double seconds) const
    {
        const DateTime left = Clock::UtcNow();
        Vessa::GameTime::Calculate(Data->GameTime(), left, left.AddSeconds(seconds));
        Data->SetGameTime(Vessa::GameTime::CurrentGameTime());
    }

    /// Someone always waits at the register: each time the cashier is done with one, the next has come.
    void KeepTheRegisterBusy()
    {
        if (!_keepTheRegisterBusy)
            return;
        Characters->RequestStaffTask(
            StaffTask::Create(HandleActionType::WorkRegister, PieceOf(RegisterFurnitureId)->UserFurnitureId)
                ->AddSuccessAction([this](const auto&) {
                    ++Served;
                    KeepTheRegisterBusy();
                }));
    }

    /// Obstacles on the eight squares around the node nearest to the position: no way leads out from there.
    static void WallIn(Vector3 position)
    {
        const NodePosition node = PathFinder::NearestNode(position).Position;
        const Vector3 middle(node.X / 1000.0f, 0, node.Z / 1000.0f);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
                if (dx != 0 || dz != 0)
                    PathFinder::Active()->QueueUpdate(
                        {Bounds(middle + Vector3(dx, 0, dz), Vector3::One * 0.5f), false, false});
        PathFinder::Active()->Flush();
    }

    int Served = 0;
    int GivenUp = 0;

private:
    bool _keepTheRegisterBusy = true;
};

// The cashier stands at the register, so its work is always the nearest; a piece at the back must still get its
// turn.
TEST_F(StaffWorkTest, AFarCleanUpIsNotPassedOverForGoodByTheRegistersNearerWork)
{
    Populate(1, 1);
    const auto rack = PieceOf(RackFurnitureId);
    rack->ProductId = 0, rack->Product = nullptr, rack->Quantity = 0;
    KeepTheRegisterBusy();
    RunFrames(20 * FramesPerSecond);
    ASSERT_GT(Served, 3) << "the register is not being worked";

    std::optional<double> begun;
    const double asked = Time::SinceStart();
    AskToClean(rack, begun);
    for (int second = 0; second < 60 && !begun; ++second)
        RunFrames(FramesPerSecond);
    ASSERT_TRUE(begun) << "the clean-up never came; the register served " << Served;
    EXPECT_LT(*begun - asked, 30);
}

// The player leaves the game while the staff is on the way to a piece. The time away is no time on the way: back in
// the game, she goes on and does the job rather than give up as if she could not reach it.
TEST_F(StaffWorkTest, TimeAwayFromTheGameDoesNotCountAsTimeOnTheWay)
{
    Populate(1, 1);
    const auto rack = PieceOf(RackFurnitureId);
    rack->ProductId = 0, rack->Product = nullptr, rack->Quantity = 0;
    ComeBackAfter(0);
    RunFrames(5 * FramesPerSecond);
    const auto staff = Characters->StaffTasks()->Workers().front()->GetAI<StaffAIModelComponent>();

    std::optional<double> begun;
    AskToClean(rack, begun);
    RunFrames(5);
    ASSERT_EQ(staff->HandleActionType, HandleActionType::CleanUp);
    ASSERT_FALSE(begun) << "she is already there";
    ComeBackAfter(5 * 60);
    for (int second = 0; second < 60 && !begun && GivenUp == 0; ++second)
        RunFrames(FramesPerSecond);
    EXPECT_EQ(GivenUp, 0);
    EXPECT_TRUE(begun);
}

// Both are busy when the rack is asked for, so the task waits without a limit of searches. The one who comes free
// first is walled in and cannot reach it: the task fails at once, though the other could have reached it.
TEST_F(StaffWorkTest, AWaitingTaskFailsAtTheFirstStaffMemberWhoCannotReachIt)
{
    Populate(1, 2);
    RunFrames(2 * FramesPerSecond);
    const auto& staff = Characters->StaffTasks()->Workers();
    ASSERT_EQ(staff.size(), 2);
    const auto walledIn = staff[0]->GetAI<StaffAIModelComponent>();
    const auto other = staff[1]->GetAI<StaffAIModelComponent>();
    const auto plant = PieceOf(PlantFurnitureId);
    for (const auto& model : {walledIn, other})
        model->AssignStaffTask(StaffTask::Create(HandleActionType::CleanUp, plant->UserFurnitureId));
    ASSERT_FALSE(walledIn->AvailableForBoth() || other->AvailableForBoth());

    bool begun = false;
    Characters->RequestStaffTask(StaffTask::Create(HandleActionType::Stock, PieceOf(RackFurnitureId)->UserFurnitureId)
                                     ->AddStartAction([&begun] { begun = true; })
                                     ->AddFailureAction([this] { ++GivenUp; }));
    ASSERT_EQ(Characters->StaffTasks()->WaitingList().size(), 1);

    WallIn(staff[0]->GetTransform()->Position());
    walledIn->HandleActionSuccess();
    RunFrames(5);
    EXPECT_EQ(GivenUp, 1);
    EXPECT_TRUE(Characters->StaffTasks()->WaitingList().empty());
    other->HandleActionSuccess();
    RunFrames(5);
    EXPECT_EQ(GivenUp, 1) << "given up once";
    EXPECT_FALSE(begun);
}

// The same for the feeders: both are playing with the cat when it asks again, so the play waits; the first to come
// free is walled in, and the play fails there.
TEST_F(StaffWorkTest, AWaitingPlayFailsAtTheFirstFeederWhoCannotReachThePet)
{
    Populate(1, 1);
    Characters->AddFeeder(Data->GetCharacter(12));
    RunFrames(2 * FramesPerSecond);
    const auto& feeders = Characters->FeederTasks()->Workers();
    ASSERT_EQ(feeders.size(), 2);
    const auto walledIn = feeders[0]->GetAI<FeederAIModelComponent>();
    const auto other = feeders[1]->GetAI<FeederAIModelComponent>();
    for (const auto& model : {walledIn, other})
        model->AssignFeederTask(FeederTask::Create(HandlePetActionType::Play, Pet));
    ASSERT_FALSE(walledIn->Available() || other->Available());

    const auto task = FeederTask::Create(HandlePetActionType::Play, Pet);
    bool waitingWhenFailed = false;
    task->AddFailureAction([&] {
        ++GivenUp;
        waitingWhenFailed = Contains(Characters->FeederTasks()->WaitingList(), task);
    });
    Characters->RequestFeederTask(task);
    ASSERT_THAT(Characters->FeederTasks()->WaitingList(), testing::Contains(task));

    WallIn(feeders[0]->GetTransform()->Position());
    walledIn->HandleActionSuccess();
    RunFrames(5);
    EXPECT_EQ(GivenUp, 1);
    EXPECT_TRUE(waitingWhenFailed) << "its failure runs before it leaves the waiting list";
    EXPECT_THAT(Characters->FeederTasks()->WaitingList(), testing::Not(testing::Contains(task)));
}

// The cat goes while the feeder plays with it: her handling still ends as a success and frees her for the next play.
TEST_F(StaffWorkTest, AFeedersPlayEndsAsASuccessAlsoWhenThePetHasGone)
{
    Populate(1, 1);
    RunFrames(2 * FramesPerSecond);
    const auto& feeders = Characters->FeederTasks()->Workers();
    ASSERT_EQ(feeders.size(), 1);
    const auto model = feeders[0]->GetAI<FeederAIModelComponent>();
    bool begun = false, succeeded = false;
    Characters->RequestFeederTask(FeederTask::Create(HandlePetActionType::Play, Pet)
                                      ->AddStartAction([&begun](const Handle<SceneObject>&) { begun = true; })
                                      ->AddSuccessAction([&succeeded] { succeeded = true; })
                                      ->AddFailureAction([this] { ++GivenUp; }));
    for (int second = 0; second < 60 && !begun && GivenUp == 0; ++second)
        RunFrames(FramesPerSecond);
    ASSERT_TRUE(begun);
    Destroy(Pet->GetObject());
    for (int second = 0; second < 30 && !succeeded; ++second)
        RunFrames(FramesPerSecond);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(GivenUp, 0);
    EXPECT_TRUE(model->Available());
}

/// Shoppers come, try on and pay at the register as in the game while the pieces turn dirty one after another.
class StaffWorkCrowdTest : public StaffWorkTest, public testing::WithParamInterface<int> {};

// Every clean-up of a piece that can be reached begins within a bound of game time, however busy the register is.
TEST_P(StaffWorkCrowdTest, EveryCleanUpBeginsInTimeWhileShoppersKeepTheRegisterBusy)
{
    Populate(GetParam(), 1);
    std::vector<Ptr<DB::UserFurniture>> pieces;
    for (const auto& piece : Game->FurnitureService->FurnitureList)
        if (const auto view = Game->FurnitureService->GetFurnitureView(piece);
            view && !view->Spots().empty() && piece->UserFurniture->FurnitureId != RegisterFurnitureId)
            pieces.push_back(piece->UserFurniture);
    ASSERT_GE(pieces.size(), 2);
    Frames(90 * FramesPerSecond);

    double longest = 0;
    for (int round = 0; round < 12; ++round) {
        const auto& piece = pieces[round % pieces.size()];
        std::optional<double> begun;
        const double asked = Time::SinceStart();
        AskToClean(piece, begun);
        for (int second = 0; second < 90 && !begun && GivenUp == 0; ++second)
            Frames(FramesPerSecond);
        ASSERT_EQ(GivenUp, 0) << "round " << round << ", piece " << piece->UserFurnitureId;
        ASSERT_TRUE(begun) << "round " << round << ": the clean-up of piece " << piece->UserFurnitureId
                           << " never came";
        longest = std::max(longest, *begun - asked);
        Frames(10 * FramesPerSecond);
    }
    EXPECT_LT(longest, 40);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StaffWorkCrowdTest, testing::Values(1));

}
