#include "characters/animation/AnimationController.h"
#include "data/user/UserCharacter.h"
#include "simulation/BoutiqueTest.h"
#include "simulation/StaffCharacter.h"
#include "simulation/staff/StaffAIModelComponent.h"
#include "simulation/staff/StaffTaskManager.h"

#include <gmock/gmock.h>

namespace {

using Korrin::Services::StaffCharacter;

class StaffTest : public BoutiqueTest {
protected:
    Ptr<StaffCharacter> Hire()
    {
        const auto row = New<DB::UserCharacter>();
        row->CharacterId = 40;
        Characters->AddStaff(row);
        return Characters->GetStaffByCharacterId(40);
    }

    Ptr<StaffTask> Task(HandleActionType type, int furniture, int shopper, std::string name)
    {
        return StaffTask::Create(type, furniture, shopper)
            ->AddSuccessAction([this, name](const auto&) { Journal.push_back(name + " done"); })
            ->AddFailureAction([this, name] { Journal.push_back(name + " failed"); });
    }

    std::vector<std::string> Journal;
};

TEST_F(StaffTest, AStaffMemberHasAMindThatStrollsWhileIdle)
{
    const auto staff = Hire();
    ASSERT_TRUE(staff && staff->GetAI<StaffAIModelComponent>());
    EXPECT_EQ(staff->GetAI<StaffAIModelComponent>()->GetBehaviour(), StaffAIModelComponent::Behaviour::IDLE);
    // Without the world's grid every free square is the first one.
    staff->GetTransform()->SetPosition({5.5f, 0, 5.5f});
    const Vector3 start = staff->GetTransform()->Position();
    RunSeconds(8);
    EXPECT_NE(staff->GetTransform()->Position(), start);
}

// A task whose target went while it waited in the queue must not sit at the head for good, with the staff member
// looking free and every later task waiting behind it.
TEST_F(StaffTest, ATaskWhoseTargetHasGoneIsDroppedWithItsFailureAndTheNextStarts)
{
    const auto staff = Hire();
    const auto model = staff->GetAI<StaffAIModelComponent>();
    model->AssignStaffTask(Task(HandleActionType::Stock, Rack->UserFurnitureId, 0, "stock"));
    model->AssignStaffTask(Task(HandleActionType::Assist, 0, 999, "assist"));
    model->AssignStaffTask(
        StaffTask::Create(HandleActionType::Stock, 77)->AddFailureAction([] { throw Error("the producer has gone"); }));
    model->AssignStaffTask(Task(HandleActionType::CleanUp, Rack->UserFurnitureId, 0, "clean"));
    EXPECT_EQ(model->FurnitureToHandle->UserFurnitureId, Rack->UserFurnitureId);

    model->HandleActionSuccess();
    EXPECT_THAT(Journal, testing::ElementsAre("stock done", "assist failed"));
    EXPECT_EQ(model->HandleActionType, HandleActionType::CleanUp);
    EXPECT_EQ(model->Tasks().size(), 1);

    model->AssignStaffTask(Task(HandleActionType::Assist, 0, 999, "late"));
    model->HandleActionFailed();
    EXPECT_THAT(Journal, testing::ElementsAre("stock done", "assist failed", "clean failed", "late failed"));
    EXPECT_TRUE(model->AvailableForBoth());
    EXPECT_TRUE(model->Tasks().empty());
}

TEST_F(StaffTest, WithNobodyFreeATaskWaitsAndTheBoutiqueChangeDropsItSilently)
{
    const auto task = Task(HandleActionType::Stock, 10, 0, "stock");
    Characters->RequestStaffTask(task);
    Characters->RemoveAllCharacters();
    RunFrames(3);
    EXPECT_TRUE(Journal.empty());
}

// The search for who can help is answered in a later frame; by then the boutique's characters may have gone.
TEST_F(StaffTest, ASearchThatAnswersAfterTheCharactersWentIsIgnored)
{
    Characters->AddCustomer(Data->GetCharacter(50));
    ASSERT_EQ(Characters->GetCustomerCount(), 1);
    const int shopper = Characters->CharacterList[0]->CharacterInstanceId;
    Hire();
    RunFrames(1);

    Characters->RequestStaffTask(Task(HandleActionType::Assist, 0, shopper, "assist"));
    Characters->RemoveAllCharacters();
    Hire();
    RunFrames(4);
    EXPECT_TRUE(Journal.empty());
    EXPECT_TRUE(Characters->StaffTasks()->WaitingList().empty());
    EXPECT_TRUE(Characters->GetStaffByCharacterId(40)->GetAI<StaffAIModelComponent>()->AvailableForBoth());
}

TEST_F(StaffTest, AReachableShopperGetsTheNearestFreeStaffMember)
{
    Characters->AddCustomer(Data->GetCharacter(50));
    const int shopper = Characters->CharacterList[0]->CharacterInstanceId;
    const auto staff = Hire();
    RunFrames(1);
    Characters->RequestStaffTask(Task(HandleActionType::Assist, 0, shopper, "assist"));
    RunFrames(3);
    EXPECT_EQ(staff->GetAI<StaffAIModelComponent>()->HandleActionType, HandleActionType::Assist);
    EXPECT_EQ(Characters->AssistStaff(), staff);
}

// A job goes straight to whoever is already at its target only while there is one: a job for no piece is not for the
// staff member who handles none, and a shopper who has gone is no longer her helper's.
TEST_F(StaffTest, AJobGoesWithoutASearchOnlyToWhoeverIsAtATargetThatStands)
{
    Characters->AddCustomer(Data->GetCharacter(50));
    const auto shopper = Characters->CharacterList[0];
    const int id = shopper->CharacterInstanceId;
    Hire(), Hire();
    RunFrames(1);
    const auto& staff = Characters->StaffTasks()->Workers();
    ASSERT_EQ(staff.size(), 2u);
    const auto helper = staff[0]->GetAI<StaffAIModelComponent>();
    helper->AssignStaffTask(Task(HandleActionType::Assist, 0, id, "first"));
    ASSERT_TRUE(helper->CharacterToHandle);
    Characters->RequestStaffTask(Task(HandleActionType::Unknown, 0, 0, "nothing"));
    Characters->RemoveCustomer(shopper);
    Characters->RequestStaffTask(Task(HandleActionType::Assist, 0, id, "second"));
    EXPECT_EQ(helper->Tasks().size(), 1u);
    RunFrames(4);
    EXPECT_THAT(Journal, testing::IsSupersetOf({"nothing failed", "second failed"}));
}

}

#include "engine/animation/Animation.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "kits/behaviour/Mind.h"
#include "kits/paths/PathFollower.h"
#include "kits/widgets/Button.h"
#include "simulation/pets/FeederTaskManager.h"
#include "simulation/pets/PetActionPopover.h"
#include "simulation/pets/PetView.h"

namespace {

TEST_F(StaffTest, AFeedersSearchThatAnswersAfterTheBoutiqueChangedIsIgnored)
{
    Characters->AddFeeder(Data->GetCharacter(50));
    const auto pet = Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), Vector3(6.5f, 0, 6.5f),
                                 Quaternion::Identity)
                         ->GetComponent<PetView>();
    RunFrames(1);
    Characters->RequestFeederTask(FeederTask::Create(HandlePetActionType::Play, pet)->AddFailureAction([this] {
        Journal.push_back("play failed");
    }));
    Characters->RemoveAllCharacters();
    RunFrames(4);
    EXPECT_TRUE(Journal.empty());
    EXPECT_TRUE(Characters->FeederTasks()->WaitingList().empty());
}

// A pet that asks to play with no popover to show has no button to tap, and calls no one by itself; called, it files
// one request however often it is called until that one ends.
TEST_F(StaffTest, APetWithoutItsPopoverCallsNoFeederByItselfAndFilesOneRequestAtATime)
{
    const auto pet = Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), Vector3(6.5f, 0, 6.5f),
                                 Quaternion::Identity)
                         ->GetComponent<PetView>();
    RunFrames(1);
    ASSERT_FALSE(pet->ActionPopover) << "the test scene has no overlay camera";
    ASSERT_TRUE(pet->BehaviorTree);
    pet->BehaviorTree->EventRaised.Raise(Ai::MindEvent{.Name = "RequestPlay"});
    EXPECT_FALSE(pet->HasOpenTask());
    EXPECT_TRUE(Characters->FeederTasks()->WaitingList().empty());
    pet->RequestPlay();
    pet->RequestPlay();
    EXPECT_TRUE(pet->HasOpenTask());
    EXPECT_EQ(Characters->FeederTasks()->WaitingList().size(), 1u);
}

// The cat's model plays what it does: its walk while it moves and its idle once it stands, its sleep and its play from
// the tree's word to the tree's word; and a cat that wakes by itself takes its wake-up button down.
TEST_F(StaffTest, APetsModelWalksSleepsAndPlaysAsItMovesAndItsTreeSays)
{
    const auto pet = Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), Vector3(5.5f, 0, 5.5f),
                                 Quaternion::Identity)
                         ->GetComponent<PetView>();
    RunFrames(1);
    pet->BehaviorTree->DisableBehaviour();
    Layers::Define("WorldOverlay");
    const auto popover =
        Instantiate(Resources::Require<SceneObject>(pet->PopoverTemplate))->GetComponent<PetActionPopover>();
    ASSERT_TRUE(popover);
    pet->ActionPopover = popover;
    popover->PetView = pet;
    const auto model = pet->GetObject()->GetComponentInChildren<Animation>();
    ASSERT_TRUE(model);
    const auto playing = [&] {
        std::vector<std::string> names;
        for (const auto& state : model->States())
            if (state->Enabled && state->Weight > 0.99f)
                names.push_back(state->Name);
        return names;
    };
    RunSeconds(0.5);
    EXPECT_EQ(pet->Pose(), "Idle");
    EXPECT_THAT(playing(), testing::ElementsAre("Idle"));

    pet->GetObject()->GetComponent<PathFollower>()->WalkTo({8.5f, 0, 5.5f});
    RunSeconds(1);
    EXPECT_THAT(playing(), testing::ElementsAre("Walk"));
    RunSeconds(6);
    EXPECT_NEAR(pet->GetTransform()->Position().X, 8.5f, 0.3f);
    EXPECT_THAT(playing(), testing::ElementsAre("Idle"));

    const auto raise = [&](std::string name) {
        pet->BehaviorTree->EventRaised.Raise(Ai::MindEvent{.Name = std::move(name)});
        RunSeconds(0.5);
    };
    raise("Sleep");
    EXPECT_THAT(playing(), testing::ElementsAre("Sleep"));
    EXPECT_TRUE(popover->WakeUpButton->GetObject()->IsActiveInHierarchy());
    raise("Awake");
    EXPECT_THAT(playing(), testing::ElementsAre("Idle"));
    EXPECT_FALSE(popover->WakeUpButton->GetObject()->IsActiveInHierarchy());
    EXPECT_FALSE(popover->IsNormalMode->IsActiveSelf());
    raise("Playing");
    EXPECT_THAT(playing(), testing::ElementsAre("Play"));
    raise("DonePlaying");
    EXPECT_THAT(playing(), testing::ElementsAre("Idle"));
}

}

namespace {

// A mind that comes to steer another member of staff animates her handling, not that of the one it steered before.
TEST_F(StaffTest, AHandlingIsAnimatedOnTheBodyTheMindNowSteers)
{
    Hire(), Hire();
    RunFrames(1);
    const auto& staff = Characters->StaffTasks()->Workers();
    ASSERT_EQ(staff.size(), 2u);
    const auto doing = [&](size_t index) {
        const auto controller = staff[index]->GetObject()->GetComponentInChildren<AnimationController>(true);
        return controller && controller->IsDoingAction();
    };
    for (const auto& member : staff) {
        member->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
        member->GetAI<StaffAIModelComponent>()->HandleActionType = HandleActionType::ReceiveMoney;
    }
    AddResource("trees/Test.xml", "<AnimateHandleAction/>");
    const auto mind = Spawn("<Object/>")->AddComponent<Ai::Mind>();
    mind->Body = staff[0]->GetObject();
    mind->Tree = "trees/Test";
    RunFrames(2);
    ASSERT_TRUE(doing(0));
    EXPECT_FALSE(doing(1));

    mind->Reset();
    mind->Body = staff[1]->GetObject();
    RunFrames(2);
    EXPECT_TRUE(doing(1));
    EXPECT_FALSE(doing(0));
}

}
