#include "app/GameController.h"
#include "data/boutique/Occasions.h"
#include "data/quests/Quest.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/quests/tutorials/QuestPanelTutorial.h"
#include "foundation/config/UserConfigService.h"
#include "kits/binding/Messenger.h"
#include "net/NetworkManager.h"
#include "player/TransactionPlace.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/ChangeStateMessage.h"
#include "ui/mainmenu/StateService.h"

namespace {

using Korrin::Services::QuestService;
using enum DB::TaskCode;

class QuestPanelTest : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        AddQuest(70, "Fashion Starts Here", "Dress your first shopper and fill a rack.", [](DB::Quest& quest) {
            quest.RewardCoin = 150, quest.RewardXp = 40, quest.Hashtags = "#firstday #style";
        });
        AddTask(71, 70, Give, 50, "Give 50 coins to the tailor", [](auto& task) { task.VariableY = 1; });
        AddTask(72, 70, ReachLevel, 3, "Reach level 3", [](auto& task) { task.SkipCostGem = 4; });
        AddTask(73, 70, StockProductBrand, 2, "Stock two dresses", [](auto& task) { task.PrereqTaskId = 71; });
        AddQuest(80, "Ready, Set, Sell", "Order your first dresses.",
                 [](DB::Quest& quest) { quest.RewardGem = 2, quest.Duration = 5; });
        AddTask(81, 80, OrderProduct, 1, "Order a dress");
        AddQuest(90, "A Warm Welcome", "Say hello to the neighbours.");
        AddTask(91, 90, ReachLevel, 1, "Open the boutique");
        StartPlayer();
        Data->EarnCoin(200 - Player()->UserCoin, TransactionPlace::QUEST);
        Quests = New<QuestService>(Data);
        Quests->Preload();
        ServiceContainer::Register<QuestService>(Quests);
        for (const int id : {70, 80, 90})
            Quests->AddQuest(id);
        RunFrames(3);
        ShowBackdrop();
    }

    void AddQuest(int id, const char* title, const char* description, const std::function<void(DB::Quest&)>& fill = {})
    {
        Add<DB::Quest>([&](DB::Quest& quest) {
            quest.QuestId = id, quest.Title = title, quest.Description = description;
            quest.MaxVipLevel = 99, quest.MaxDays = 9999, quest.UnlockType = "none";
            if (fill)
                fill(quest);
        });
    }

    void AddTask(int id, int questId, DB::TaskCode type, int n, const char* description,
                 const std::function<void(DB::Task&)>& fill = {})
    {
        Add<DB::Task>([&](DB::Task& task) {
            task.TaskId = id, task.QuestId = questId, task.TaskType = std::to_string(static_cast<int>(type));
            task.VariableN = n, task.VariableS = "0", task.Description = description;
            if (fill)
                fill(task);
        });
    }

    Ptr<QuestService> Quests;
};

}

TEST_F(QuestPanelTest, ListsTheRunningQuestsAndActsOnTheirTasks)
{
    bool reported = false;
    const auto panel = Show<QuestPanelViewModel>({}, [&](const Value&) { reported = true; });
    ASSERT_TRUE(panel);
    Play("wait \"Fashion Starts Here\"\nwait \"Ready, Set, Sell\"\nrun 0.3");
    Shot("quest-panel");
    EXPECT_FALSE(IsVisible("\"A Warm Welcome\"")) << "finished at once, so it waits for its reward";

    Tap("\"Fashion Starts Here\"");
    Play("wait \"Give 50 coins to the tailor\"\nrun 0.3");
    Shot("quest-panel-tasks");
    EXPECT_FALSE(Quests->GetQuest(70)->IsNew());
    EXPECT_EQ(TextOf("LabelQuestRewardCoins"), "150");
    EXPECT_TRUE(panel->TaskList[2]->IsLocked.Get());

    Tap("\"Give\"");
    Settle();
    EXPECT_EQ(Player()->UserCoin, 150);
    EXPECT_TRUE(Quests->GetTask(71)->IsTaskFinish());
    EXPECT_FALSE(panel->TaskList[2]->IsLocked.Get()) << "the give task was its prerequisite";
    EXPECT_FALSE(panel->TaskList[0]->CanGo.Get());

    Tap("BtnTaskBack");
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    Shot("quest-panel-completed");
    Tap("BtnQuestCompletedBack");
    Tap("BtnClose");
    Settle();
    EXPECT_TRUE(reported);
}

TEST_F(QuestPanelTest, TheTutorialLightsTheFirstOrderOnceTheDressUpOneIsOver)
{
    AddQuest(4002, "First Orders", "Order your first dress.");
    AddTask(40021, 4002, OrderProduct, 1, "Order the Tea Dress");
    Reopen();
    StartPlayer();
    Quests = New<QuestService>(Data);
    Quests->Preload();
    ServiceContainer::Register<QuestService>(Quests);
    Quests->AddQuest(4002);
    RunFrames(3);
    UserConfigService::Instance()->SetString("first_install_version", "1.93.0");
    Prefs()->SetHashSet(TutorialBase::PreferenceKey, {QuestPanelTutorial::DressupTutorialFinished});

    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    std::vector<Korrin::Services::MainState> requested;
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) { requested.push_back(message.Param->State); });

    const auto panel = Show<QuestPanelViewModel>();
    Tap("\"First Orders\"");
    Play("wait \"Order the Tea Dress\"\nwait HighlightObject\nrun 0.5");
    Shot("quest-panel-tutorial");
    Tap("\"Go\"");
    Settle();
    EXPECT_TRUE(
        Prefs()->GetHashSet(TutorialBase::PreferenceKey).contains(QuestPanelTutorial::QuestPanelTutorialFinished));
    EXPECT_EQ(requested, std::vector{Korrin::Services::MainState::Order}) << "the go button leads to the order screen";
}

TEST_F(QuestPanelTest, AShopperTaskTellsWhichQuestOpensItsOccasion)
{
    Add<DB::Occasions>([](DB::Occasions& occasion) {
        occasion.OccasionId = 6, occasion.OccasionName = "Gala Night", occasion.UnlockQuestId = 80;
    });
    Add<DB::Occasions>([](DB::Occasions& occasion) { occasion.OccasionId = 7, occasion.OccasionName = "Picnic"; });
    AddQuest(100, "Dressed for the Evening", "Help the evening crowd.");
    AddTask(101, 100, AssistShopper, 2, "Help 2 shoppers dress for a gala", [](auto& task) { task.VariableZ = 6; });
    AddTask(102, 100, AssistShopper, 2, "Help 2 shoppers dress for a picnic", [](auto& task) { task.VariableZ = 7; });
    Reopen();
    StartPlayer();
    SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    game->CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
    game->UserDataService = Data;
    RunFrames(1);
    game->EnableGameTick(false);
    Quests = New<QuestService>(Data);
    Quests->Preload();
    game->QuestService = Quests;
    ServiceContainer::Register<QuestService>(Quests);
    for (const int id : {80, 100})
        Quests->AddQuest(id);
    RunFrames(3);

    const auto panel = Show<QuestPanelViewModel>();
    Tap("\"Dressed for the Evening\"");
    Play("wait \"Help 2 shoppers dress for a gala\"\nrun 0.3");
    ASSERT_EQ(panel->TaskList.Count(), 2);
    EXPECT_TRUE(panel->TaskList[0]->InfoEnable.Get()) << "the gala waits for a quest";
    EXPECT_FALSE(panel->TaskList[1]->InfoEnable.Get()) << "no quest opens the picnic";
    Tap("BtnInfo");
    Play("wait \"Locked by Quest\"\nrun 0.5");
    Shot("quest-panel-occasion-info");
    EXPECT_TRUE(IsVisible("\"Complete Ready, Set, Sell to unlock Gala Night!\""));
    Tap("\"Okay\"");
    Settle();
    EXPECT_FALSE(IsVisible("\"Locked by Quest\""));
}
