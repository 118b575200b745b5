#include "simulation/FurnishedBoutiqueTest.h"
#include "simulation/customers/CustomerAIModelComponent.h"

#include "assets/vorn/VornRootComponent.h"
#include "kits/behaviour/Mind.h"
#include "kits/binding/Messenger.h"
#include "runtime/Log.h"
#include "simulation/CharacterChangeEvent.h"
#include "world/FurnitureChangeEvent.h"
#include "world/FurnitureMessages.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"

#include <gmock/gmock.h>

namespace {

/// A shopper in the furnished boutique whose own mind is off, and who thinks only what a test gives her.
class CommonActionsTest : public FurnishedBoutiqueTest {
protected:
    void SetUp() override
    {
        FurnishedBoutiqueTest::SetUp();
        Populate(1, 0);
        Characters->AddCustomer(Data->GetCharacter(10));
        Shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
        Model = Shopper->GetAI<CustomerAIModelComponent>();
        Shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
        Grid = BaseGridSystem::Instance();
        for (const auto& row : Data->GetUserFurnitureListByBoutiqueId(1))
            if (row->FurnitureId == RackFurnitureId)
                Rack = row;
        Model->SetTargetFurniture(Rack, [] {});
    }

    /// From the next frame on, her mind runs this tree, until the object it gives back goes.
    Handle<SceneObject> Think(std::string_view tree)
    {
        AddResource("trees/Test.xml", tree);
        const auto object = Spawn("<Object/>", Shopper->GetTransform());
        const auto mind = object->AddComponent<Ai::Mind>();
        mind->Body = Shopper->GetObject();
        mind->Tree = "trees/Test";
        return object;
    }

    /// The squares beside the rack's spots that she could wait on: on the floor, not under a piece.
    std::vector<Vector3> WaitingSquares() const
    {
        std::vector<Vector3> squares;
        const auto view = Game->FurnitureService->GetFurnitureView(Rack);
        for (const Vector3 place : Model->GetPotentialWaitingSpots(view))
            if (const auto square = Grid->GetSquare(place);
                !Grid->IsOccupied(square.X, square.Z) &&
                std::ranges::none_of(squares, [&](Vector3 other) { return Grid->GetSquare(other) == square; }))
                squares.push_back(place);
        return squares;
    }

    /// Somebody else's claim on a square.
    void Take(Vector3 place)
    {
        Grid->RequestSquare(place, Spawn("<Object/>"), 0, [] {});
    }

    bool Holds() const { return Grid->IsOccupyingSquare(Shopper->GetObject()); }

    Ptr<Korrin::Services::QoxaCharacter> Shopper;
    Handle<CustomerAIModelComponent> Model;
    Handle<BaseGridSystem> Grid;
    Ptr<DB::UserFurniture> Rack;
};

// She waits on the one square beside the rack that nobody queues for and nobody has locked, whichever of the two it is,
// and gives it back; the lock that was not hers is left as it was.
TEST_F(CommonActionsTest, AWaitingShopperTakesTheFreeSquareAndGivesItBack)
{
    const auto squares = WaitingSquares();
    ASSERT_GE(squares.size(), 3u);
    for (size_t index = 2; index < squares.size(); ++index)
        Take(squares[index]);
    for (const auto [locked, free] : {std::pair{0, 1}, {1, 0}}) {
        const auto locker = Spawn("<Object/>");
        Grid->LockSquareForWaiting(squares[locked], locker);
        const auto mind =
            Think("<Sequence><GetTargetFurnitureWaitingSpot/><Wait seconds='2'/><DeoccupySquare/><DeoccupySquare/>"
                  "<Repeat><Sequence/></Repeat></Sequence>");
        for (int frame = 0; frame < FramesPerSecond && !Holds(); ++frame)
            RunFrames(1);
        ASSERT_TRUE(Holds());
        EXPECT_FALSE(Grid->IsSquareEmpty(squares[free]));
        EXPECT_TRUE(Grid->IsSquareEmpty(squares[locked]));

        RunFrames(3 * FramesPerSecond);
        EXPECT_FALSE(Holds());
        EXPECT_TRUE(Grid->IsSquareEmpty(squares[free]));
        EXPECT_TRUE(Grid->IsLockedForWaiting(squares[locked])) << "somebody else's lock";
        DestroyNow(mind);
        Grid->RequestSquare(squares[locked], locker, 0, [] {});
        Grid->ReleaseSquareForWaiting(locker);
        Grid->LeaveSquare(locker);
    }
    EXPECT_EQ(Characters->GetCustomerCount(), 1);
}

// The rack goes while she looks for a square beside it: she still takes the square she found, but is sent nowhere, as
// there is no piece left to wait for.
TEST_F(CommonActionsTest, AWaitingShopperWhoseRackGoesIsSentNowhere)
{
    const auto object = Think("<Sequence><GetTargetFurnitureWaitingSpot/><Repeat><Sequence/></Repeat></Sequence>");
    const auto mind = object->GetComponent<Ai::Mind>();
    RunFrames(1);
    ASSERT_FALSE(Holds()) << "the search is still under way";
    DestroyNow(Game->FurnitureService->GetFurnitureView(Rack)->GetObject());
    for (int frame = 0; frame < FramesPerSecond && !Holds(); ++frame)
        RunFrames(1);
    ASSERT_TRUE(Holds());
    EXPECT_FALSE(mind->Memory.Has("move_target"));
}

// With every square beside the rack taken she finds none to wait on; the branch that follows takes her out at once.
TEST_F(CommonActionsTest, AShopperFindsNoSquareToWaitOnWhenEveryOneIsTakenAndLeaves)
{
    for (const Vector3 place : WaitingSquares())
        Take(place);
    Think("<Sequence><Selector><GetTargetFurnitureWaitingSpot/><DespawnAction/></Selector>"
          "<Repeat><Sequence/></Repeat></Sequence>");
    for (int frame = 0; frame < FramesPerSecond && Characters->GetCustomerCount() > 0; ++frame)
        RunFrames(1);
    EXPECT_EQ(Characters->GetCustomerCount(), 0);
    EXPECT_FALSE(Holds());
}

// She waits in the rack's queue behind another; her mind's end leaves the queue, and her despawn only forgets it.
TEST_F(CommonActionsTest, AShopperWhoseMindEndsInAQueueGivesUpHerPlace)
{
    const auto ahead =
        Spawn("<Object><CharacterAIModelComponent/></Object>")->GetComponent<CharacterAIModelComponent>();
    const auto queue = Rack->CharacterQueue();
    queue->Join(ahead, 0);
    const auto object = Think("<Sequence><QueueGetFurnitureSpotAction/><Repeat><Sequence/></Repeat></Sequence>");
    for (int frame = 0; frame < FramesPerSecond && !Model->IsQueueing(); ++frame)
        RunFrames(1);
    ASSERT_TRUE(Model->IsQueueing());
    EXPECT_EQ(queue->Count(), 2);
    EXPECT_FALSE(Model->IsFirstInQueue());

    object->GetComponent<Ai::Mind>()->DisableBehaviour();
    EXPECT_EQ(queue->Count(), 1);
    EXPECT_EQ(queue->First(), ahead);
    Model->Despawn();
    EXPECT_FALSE(Model->IsQueueing());
    EXPECT_EQ(queue->Count(), 1);
    queue->Leave(ahead);
}

// Her piece picked up by the player calls her back once; letting go of the piece afterwards, or of one that she
// watched without a callback, asks the hub for nothing and so reports nothing.
TEST_F(CommonActionsTest, LettingGoOfAPieceWhoseChangeHasComeReportsNothing)
{
    const auto view = Game->FurnitureService->GetFurnitureView(Rack);
    ASSERT_TRUE(view);
    int calls = 0;
    Model->SetTargetFurniture(Rack, [&calls] { ++calls; });
    for (int time = 0; time < 2; ++time)
        Messenger::Publish(
            FurnitureCollectionViewChangeModeMessage{FurnitureCollectionViewMode::Move, view->FurnitureNew()});
    EXPECT_EQ(calls, 1);
    Model->ClearTargetFurniture();
    EXPECT_TRUE(Model->IsTargetFurnitureNull());

    Model->SetTargetFurniture(Rack, nullptr);
    Model->ClearTargetFurniture();
    EXPECT_TRUE(Faults::Take().empty());
}

// Both change hubs find a shopper's mind among the children of her figure, and none in the feeder.
TEST_F(CommonActionsTest, TheChangeHubsFindTheShoppersMindAndNoneInTheFeeder)
{
    const auto feeder = *std::ranges::find_if(Characters->CharacterList, [](const auto& c) { return c->IsFeeder(); });
    ASSERT_TRUE(Model);
    EXPECT_EQ(FurnitureChangeEvent::GetAI(*Shopper), Model);
    EXPECT_EQ(CharacterChangeEvent::GetAI(*Shopper), Model);
    EXPECT_FALSE(FurnitureChangeEvent::GetAI(*feeder));
}

// Hidden while a panel is open, the shopper's mind stands still and the feeder's runs on; shown again, both run.
TEST_F(CommonActionsTest, HiddenCharactersMindsStandStillButTheFeeders)
{
    const auto feeder = *std::ranges::find_if(Characters->CharacterList, [](const auto& c) { return c->IsFeeder(); });
    const auto mindOf = [](const Ptr<Korrin::Services::QoxaCharacter>& character) {
        return character->GetObject()->GetComponentInChildren<Ai::Mind>(true)->GetObject();
    };
    ASSERT_TRUE(feeder->CharacterComponent->Body());
    ASSERT_TRUE(Shopper->CharacterComponent->Body());
    Characters->HideCharacters();
    EXPECT_FALSE(feeder->CharacterComponent->Body()->GetObject()->IsActiveInHierarchy());
    EXPECT_TRUE(mindOf(feeder)->IsActiveInHierarchy());
    EXPECT_FALSE(mindOf(Shopper)->IsActiveInHierarchy());

    Characters->ShowCharacters(true);
    EXPECT_TRUE(feeder->CharacterComponent->Body()->GetObject()->IsActiveInHierarchy());
    EXPECT_TRUE(mindOf(feeder)->IsActiveInHierarchy());
    EXPECT_TRUE(mindOf(Shopper)->IsActiveInHierarchy());
}

// A tree whose interval is a word does not start.
TEST_F(CommonActionsTest, AReachabilityCheckWhoseIntervalIsNoNumberFailsToStart)
{
    Think("<Sequence><Selector><WhileTargetFurnitureReachable pathfindingInterval='often'><Sequence/>"
          "</WhileTargetFurnitureReachable><DespawnAction/></Selector><Repeat><Sequence/></Repeat></Sequence>");
    RunFrames(2);
    EXPECT_EQ(Characters->GetCustomerCount(), 0);
    EXPECT_THAT(Faults::Take(), testing::Contains(testing::HasSubstr("PathfindingInterval must be a float value.")));
}

// A timed sequence fails once its game time is up, while its child still runs; with no children it succeeds at once; a
// time that is no number keeps it from starting.
TEST_F(CommonActionsTest, ATimedSequenceFailsWhenItsGameTimeIsUp)
{
    struct Case {
        std::string_view Tree;
        int StaysForSeconds; // -1: for good
    };
    for (const auto& [tree, seconds] : {
             Case{"<Selector><SequencerWithTimeout timeOut='2'><Wait seconds='60'/></SequencerWithTimeout>"
                  "<DespawnAction/></Selector>",
                  2},
             Case{"<Sequence><SequencerWithTimeout timeOut='30'/><DespawnAction/></Sequence>", 0},
             Case{"<Selector><SequencerWithTimeout timeOut='soon'><Wait seconds='1'/></SequencerWithTimeout>"
                  "<Repeat><Sequence/></Repeat></Selector>",
                  -1},
         }) {
        SCOPED_TRACE(tree);
        if (Characters->GetCustomerCount() == 0) {
            Characters->AddCustomer(Data->GetCharacter(10));
            Shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
            Model = Shopper->GetAI<CustomerAIModelComponent>();
            Shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
        }
        const auto thought =
            Think(std::string("<Sequence>").append(tree).append("<Repeat><Sequence/></Repeat></Sequence>"));
        RunFrames(2);
        if (seconds > 0) {
            // Game time, not frames: a few frames pass either side of the end.
            Data->SetGameTime(Data->GameTime() + static_cast<float>(seconds) - 0.5f);
            RunFrames(2);
            EXPECT_EQ(Characters->GetCustomerCount(), 1);
            Data->SetGameTime(Data->GameTime() + 1);
            RunFrames(2);
        }
        EXPECT_EQ(Characters->GetCustomerCount(), seconds < 0 ? 1 : 0);
        if (seconds < 0) {
            EXPECT_THAT(Faults::Take(), testing::Contains(testing::HasSubstr("soon")));
            DestroyNow(thought);
        }
    }
}

}
