/*
 * Runs the season pass against a season that the fixture builds as JSON, writes to five files and
 * opens through the controller's own reading and unlocking. Tests change the JSON or the player
 * before opening, then drive points, tasks, rewards and gifts, and compare the live record with
 * what a second service or database connection reads from the save. Game events reach the
 * controller after it is added to EventController, and frames are run before the counts are
 * checked. The later tests put the same season under a canvas and work the real panel by taps and
 * timed runs. Whatever a test wants in the files must be set before they are written.
 */
#include "bundles/ResourcesManager.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/contests/Contest.h"
#include "data/economy/Booster.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Task.h"
#include "data/user/UserCharacter.h"
#include "device/Store.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/events/MysteryService.h"
#include "features/quests/EventController.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassPopups.h"
#include "features/seasonpass/SeasonPassRecords.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "features/seasonpass/SeasonRewardItem.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "features/seasonpass/SeasonTaskItem.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/time/TimeManager.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Widget.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkManager.h"
#include "player/CurrencyType.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/ChangeStateMessage.h"
#include "ui/mainmenu/StateService.h"

#include <gmock/gmock.h>

using namespace SeasonPass;

namespace {

// The trailing slash is needed: the file names are appended to this string as they are, and the
// same string is handed to ReadFiles.
constexpr const char* Folder = "SeasonPass/1/";

/// A season that runs from a day ago for a month, with the files written as the data build writes them.
class SeasonPassTest : public PlayerDataTest {
protected:
    // Fills the JSON in memory only. Nothing reaches the disk until WriteFiles, so a test is free
    // to change Config, Seasons, Tasks or Rewards between this and Open().
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Controller = New<SeasonPassController>();
        Controller->BecomeInstance();
        // The dates hang on the game's clock, which puts each test one day into the season with 30
        // days left, whenever it runs. The dark theme colour is unreadable on purpose, for the
        // test that expects white in its place.
        const DateTime now = TimeManager::Instance()->CurrentTime();
        Seasons = Json::List({Json::Table({{"seasonID", 3},
                                           {"seasonName", "Spring"},
                                           {"ThemeColorHSVHex", "#D6E4F5"},
                                           {"ThemeColorDarkHex", "not a colour"},
                                           {"startTime", now.AddDays(-1).ToIso8601()},
                                           {"endTime", now.AddDays(30).ToIso8601()},
                                           {"price", "$4.99"},
                                           {"SKU", "season_pass_3"},
                                           {"BoutiqueId", 0}})});
        // Ten levels of 50 points make a season of 500, and most of the expected levels and
        // captions below are worked out from that. Levels are numbered from 1 here, while the
        // reward slots below start at level 0.
        for (int level = 1; level <= 10; ++level)
            Levels.Add(Json::Table({{"levelID", level}, {"XPRequire", 50}}));
        // Each slot gets a free and a premium reward of 10. The ids run in pairs: slot 0 has 1 and
        // 2, slot 1 has 3 and 4, slot 2 has 5 and 6. Tests look up reward 1 by its id in the
        // record, so the numbering must hold.
        for (int slot = 0; slot < 3; ++slot) {
            for (const bool premium : {false, true})
                Rewards.Add(Json::Table({{"rewardID", slot * 2 + (premium ? 2 : 1)},
                                         {"levelID", slot},
                                         {"seasonID", 3},
                                         {"rewardAmount", 10},
                                         {"isPremium", premium},
                                         {"rewardType", 1}}));
        }
        // A reward of season 4, which must be filtered out when season 3 opens: of the seven rows
        // in the file, six are expected in the season's two lists.
        Rewards.Add(Json::Table({{"rewardID", 99}, {"seasonID", 4}, {"rewardType", 2}}));
        // At most four ongoing tasks, with one more added when the refill falls due after 60
        // minutes. Tests with a fixed set of ongoing tasks set the maximum to the number they add,
        // so that the random draw has to take them all.
        Config = Json::Table({{"dailyTaskPerDay", 3},
                              {"dailyTaskDuration", 24},
                              {"maxOnGoingTaskCount", 4},
                              {"ongoingTaskRefilCount", 1},
                              {"taskAutoRefillMinute", 60}});
    }

    /// A task of the given type and target, ongoing unless said otherwise.
    void AddTask(int id, std::string type, int target, std::function<void(Json&)> variables = {}, bool daily = false)
    {
        // Each finished task is worth 25 points, so half a level. The target goes into VariableN,
        // and the {0} in the description is there for the title to fill in.
        Json task = Json::Table({{"SeasonPassTaskId", id},
                                 {"taskDifficulty", 1},
                                 {"isDailyTask", daily},
                                 {"XP", 25},
                                 {"TaskType", type},
                                 {"TaskDescription", "Do it {0}"},
                                 {"VariableS", "0"},
                                 {"VariableN", target}});
        // Runs after the defaults are in place, so a test can override any of them, the target
        // included, as the case for the text event does with VariableN.
        if (variables)
            variables(task);
        Tasks.Add(std::move(task));
    }

    // Writes all five files from the JSON as it stands at this moment. Rows added afterwards are
    // not in the files and are not seen by a later ReadFiles.
    void WriteFiles()
    {
        const auto write = [](const char* name, const Json& json) {
            const std::string path = Paths()->GetStreamingAssetsPath(std::string(Folder) + name);
            // The season's folder may not exist yet in the test's streaming assets, so it is made
            // before the first file goes in.
            Directory::Create(Path::DirectoryName(path));
            File::WriteAllText(path, json.Serialize());
        };
        write("SeasonPassConfig.json", Config);
        write("SeasonPass.json", Seasons);
        write("SeasonPassLevel.json", Levels);
        write("SeasonPassTask.json", Tasks);
        write("SeasonPassReward.json", Rewards);
    }

    /// Reads the files and opens the season, as the start-up does once they are on the device.
    void Open()
    {
        StartPlayer();
        OpenStarted();
    }

    // The second half of Open(), split off for tests that must change the player or the save after
    // StartPlayer() but before the tasks are drawn and the record is read.
    void OpenStarted()
    {
        WriteFiles();
        // The tables and the configuration have to be in the controller before TryUnlock(), which
        // opens the season from them. The configuration is held a second time in seasonPassConfig
        // and has to be set along with the tables.
        Controller->SeasonPassDB = SeasonPassController::ReadFiles(Folder);
        Controller->seasonPassConfig = Controller->SeasonPassDB.config;
        ASSERT_TRUE(Controller->TryUnlock());
        // Checked apart from TryUnlock(), because that also returns true when the season stays
        // closed, as it does for a record that cannot be read.
        ASSERT_TRUE(Controller->IsInitialzed);
    }

    // Looks among the daily and the ongoing tasks alike and gives the first match, or null when
    // the task was not drawn or was left out on reading. A daily set can hold one task several
    // times, in which case the first of them is returned.
    Ptr<SeasonTaskData> Active(int id) const
    {
        for (const auto& task : Controller->GetAllActiveTasks()) {
            if (task->SeasonPassTaskId == id)
                return task;
        }
        return nullptr;
    }

    Ptr<SeasonPassController> Controller;
    // Levels, Tasks and Rewards begin as empty lists so that rows can be added to them and a test
    // without tasks still writes a valid list. Seasons and Config get their contents in SetUp.
    Json Seasons, Levels = Json::List(), Tasks = Json::List(), Rewards = Json::List(), Config;
};

}

// The level is the player's share of all the season's points times the number of levels, rounded
// down: 499 of 500 over ten levels is 9.98, so level 9. The levels' own requirements matter
// through their sum, not one by one.
TEST_F(SeasonPassTest, PointsMakeLevelsInProportionToTheWholeSeason)
{
    Open();
    struct Case {
        int Points, Level, InLevel;
    };
    // The borders on both sides: 49 is still level 0 and 50 is level 1 with nothing in it. At the
    // end the level stops at 10 and its bar stays full at 50 instead of falling back to 0, also
    // for 600 points, which are more than the season has.
    for (const Case step : {Case{0, 0, 0}, {49, 0, 49}, {50, 1, 0}, {499, 9, 49}, {500, 10, 50}, {600, 10, 50}}) {
        Controller->SeasonPassService->UserData->seasonPoints = step.Points;
        EXPECT_EQ(Controller->GetSeasonPassLevel(), step.Level) << step.Points;
        EXPECT_EQ(Controller->GetCurrentSeasonPointsInLevel(), step.InLevel) << step.Points;
    }
    EXPECT_TRUE(Controller->IsSeasonComplete());
    // The sum of the first three requirements, 3 times 50. Asking for level 11 of a season of ten
    // is an error, not a clamp.
    EXPECT_EQ(Controller->GetTotalXPByLevel(3), 150);
    EXPECT_THROW(Controller->GetTotalXPByLevel(11), ArgumentError);

    // Uneven levels of 100, 100 and 400 tell the proportional rule from a running sum. With 200
    // points a running sum would have passed two levels, while 200 / 600 * 3 gives 1.
    Controller->seasonPassData->seasonLevels.resize(3);
    Controller->seasonPassData->seasonLevels[2] = New<SeasonLevelData>();
    Controller->seasonPassData->seasonLevels[2]->XPRequire = 400;
    Controller->seasonPassData->seasonLevels[0]->XPRequire = 100;
    Controller->seasonPassData->seasonLevels[1]->XPRequire = 100;
    EXPECT_EQ(Controller->GetSeasonPassLevel(200), 1) << "200 of 600 is a third of three levels";
    Controller->SeasonPassService->UserData->seasonPoints = 200;
    // The points within a level are counted from the same proportional border. Level 1 begins at
    // 200 of 600, so nothing is in it yet, where taking off the first requirement of 100 would
    // leave 100.
    EXPECT_EQ(Controller->GetCurrentSeasonPointsInLevel(), 0);

    // With no levels the total is zero as well, so the share of the season must not be divided
    // out. The level is then 0, and the season counts as complete.
    Controller->seasonPassData->seasonLevels.clear();
    EXPECT_EQ(Controller->GetSeasonPassLevel(), 0) << "no levels: no NaN";
    EXPECT_TRUE(Controller->IsSeasonComplete());
}

// A slot becomes claimable when the season level reaches its levelID, and a premium slot needs the
// pass as well. The states are checked first without points or pass, then with both.
TEST_F(SeasonPassTest, SlotsOpenByTheirPlaceAndPremiumOnesWaitForThePass)
{
    Open();
    const auto& data = *Controller->seasonPassData;
    ASSERT_EQ(data.freeRewards.size(), 3);
    ASSERT_EQ(data.premiumRewards.size(), 3) << "the slot of another season is not this season's";
    // The season's dark theme colour does not parse, and the season still opens, with white in its
    // place.
    EXPECT_EQ(data.seasonData->ThemeColorDark(), Color::White);
    EXPECT_EQ(data.freeRewards[0]->rewardState(), RewardState::Claim) << "the first slot opens at level 0";
    EXPECT_EQ(data.freeRewards[1]->rewardState(), RewardState::Locked);
    EXPECT_EQ(data.premiumRewards[0]->rewardState(), RewardState::Locked);

    // Claimed before the points move, to prove that the walk that opens slots on progress does not
    // turn a claimed slot back into one to be claimed, which would pay it twice.
    data.freeRewards[0]->SetRewardState(RewardState::Claimed);
    Controller->SetSeasonAsPremium(true);
    // Fifty points are exactly one level: the free slot of level 1 opens, and with the pass just
    // set the premium slot of level 0 is open too.
    Controller->ProgressSeasonPoints(50);
    EXPECT_EQ(data.freeRewards[0]->rewardState(), RewardState::Claimed);
    EXPECT_EQ(data.freeRewards[1]->rewardState(), RewardState::Claim);
    EXPECT_EQ(data.premiumRewards[0]->rewardState(), RewardState::Claim);
    EXPECT_TRUE(Controller->HasSeasonPointsUpdated);

    // The next launch reads the same record back.
    const auto stored = New<SeasonPassService>();
    // A fresh service shares no memory with the controller's, so what it holds after Init comes
    // from storage. Rewards are keyed by their rewardID in the record, hence 1 for the first free
    // slot.
    stored->Init(3);
    EXPECT_EQ(stored->UserData->seasonPoints, 50);
    EXPECT_TRUE(stored->UserData->isSeasonPremium);
    EXPECT_EQ(stored->UserData->UserRewardDataDic.at(1)->RewardState, RewardState::Claimed);
}

// The pass paid in a run killed before it was given comes back from the store with nobody waiting for it.
TEST_F(SeasonPassTest, ThePassPaidWithNobodyWaitingMakesTheRunningSeasonPremium)
{
    Open();
    // A kept purchase is matched by the season's SKU. One for another season returns false and
    // leaves the record alone; the caller learns from the result whether the purchase was given.
    EXPECT_FALSE(Controller->GrantKeptPurchase({"season_pass_2"}));
    EXPECT_FALSE(Controller->Record()->isSeasonPremium);
    EXPECT_TRUE(Controller->GrantKeptPurchase({"season_pass_3"}));
    const auto stored = New<SeasonPassService>();
    stored->Init(3);
    EXPECT_TRUE(stored->UserData->isSeasonPremium);
}

// Covers the day of grace: one hour past the end there are no days left but the season is not
// over, and at 25 hours it is.
TEST_F(SeasonPassTest, TheSeasonIsOverOnlyAFullDayAfterItsEnd)
{
    Open();
    const auto season = Controller->seasonPassData->seasonData;
    const DateTime now = TimeManager::Instance()->CurrentTime();
    season->endTime = now.AddHours(-1);
    EXPECT_EQ(Controller->seasonPassData->daysLeft(), 0);
    EXPECT_FALSE(Controller->IsSeasonOver());
    Controller->SetSeasonAsPremium(true);
    season->endTime = now.AddHours(-25);
    EXPECT_TRUE(Controller->IsSeasonOver());
    // The stored flag was set to true just above and is not what decides here: the pass counts as
    // held while the season is not over.
    EXPECT_FALSE(Controller->IsPlayerHasPremium()) << "the pass ends with its season";
    AddTask(1, "19", 1);
    EXPECT_FALSE(Controller->WouldCountGive());
}

TEST_F(SeasonPassTest, DailySetsHaveOneOfEachDifficultyAndTheOngoingListRefills)
{
    // Two tasks for each difficulty, as (id - 1) % 3 runs 0, 1, 2, 0, 1, 2. The set is expected to
    // come out in the order of difficulty.
    for (int id = 1; id <= 6; ++id)
        AddTask(id, "19", 1, [&](Json& task) { task.Set("taskDifficulty", (id - 1) % 3); }, true);
    // Eight candidates are enough for the first four and for the one added by the refill, so the
    // size of the pool does not limit either count.
    for (int id = 11; id <= 18; ++id)
        AddTask(id, "20", 5);
    // Below the least size of a daily set: the file asks for 2, and the set still has 3, one for
    // each difficulty.
    Config.Set("dailyTaskPerDay", 2);
    Open();
    const auto& tasks = *Controller->TaskController;
    ASSERT_EQ(tasks.activeDailyTasks.size(), 3) << "never fewer than three";
    for (int difficulty = 0; difficulty < 3; ++difficulty)
        EXPECT_EQ(static_cast<int>(tasks.activeDailyTasks[difficulty]->taskDifficulty), difficulty);
    EXPECT_EQ(tasks.activeOngoingTasks.size(), 4);

    // Due again, a full list gains one more than the most.
    Controller->Record()->SetSeasonPassOngoingTaskNextDate(TimeManager::Instance()->CurrentTime().AddMinutes(-1));
    // The refill adds ongoingTaskRefilCount tasks, here 1, without first checking the list against
    // its maximum of 4, and so ends with 5.
    Controller->RefreshTasks(false);
    EXPECT_EQ(Controller->TaskController->activeOngoingTasks.size(), 5);
}

// Points are paid at the step that finishes a task, and claiming afterwards pays nothing. A task
// that is claimed while it has not been paid gets its points then, so both ways pay 25 once.
TEST_F(SeasonPassTest, ATaskPaysItsPointsOnceWhenItIsDone)
{
    AddTask(1, "8", 30, [](Json& task) { task.Set("VariableY", 2); });
    AddTask(2, "8", 30, [](Json& task) { task.Set("VariableY", 1); });
    Config.Set("maxOnGoingTaskCount", 2);
    Open();
    const auto gems = Active(1);
    ASSERT_TRUE(gems);
    // Returns true for a step that was taken. The 40 overshoots the target of 30, and the count
    // keeps the whole of it. On a done task the call returns false and changes nothing.
    EXPECT_TRUE(Controller->ProgressTasks(gems, 40));
    EXPECT_EQ(gems->currentCount(), 40) << "not clamped";
    EXPECT_EQ(Controller->progress(), 25);
    EXPECT_FALSE(Controller->ProgressTasks(gems, 1)) << "done already";
    Controller->SetTaskAsClaimed(1, true);
    EXPECT_EQ(Controller->progress(), 25) << "claiming pays nothing more";
    EXPECT_EQ(Active(2)->currentCount(), 0);
    // Claimed by the tasks' own walk, which finds it unclaimed, a task adds its XP; a second claim finds nothing.
    Controller->TaskController->SetTaskClaimed(2, true);
    EXPECT_TRUE(Active(2)->isClaimed());
    EXPECT_EQ(Controller->progress(), 50);
    Controller->TaskController->SetTaskClaimed(2, true);
    EXPECT_EQ(Controller->progress(), 50);
}

// The one task in the file is ongoing, so the daily pool is empty. Filling a set of five must give
// up when a draw returns null; repeating until the set is full would not end.
TEST_F(SeasonPassTest, AnEmptyPoolOffersNoTaskAndTheDailySetStopsFilling)
{
    AddTask(1, "20", 5);
    Config.Set("dailyTaskPerDay", 5);
    Open();
    EXPECT_TRUE(Controller->TaskController->activeDailyTasks.empty());
    EXPECT_FALSE(Controller->TaskController->GetRandomTask(TaskDifficulty::Easy, true));
}

// A random stocking or placing task that finds nothing to draw could never be done: another kind comes in its place.
TEST_F(SeasonPassTest, ARandomTaskWithNothingToDrawGivesWayToAnother)
{
    AddTask(1, "39", 1, {}, true);
    AddTask(2, "19", 1, {}, true);
    AddTask(3, "40", 1, {}, true);
    Open();
    // Opening has already drawn a daily set. Its records are dropped so that the draws below do
    // not depend on what was picked then.
    Controller->Record()->UserTaskDataDic.clear();
    // The draw is random, and a single one could land on the type 19 task by luck. Thirty in a row
    // make it very unlikely that a random task slips through unnoticed.
    for (int draw = 0; draw < 30; ++draw) {
        const auto task = Controller->TaskController->GetRandomTask(TaskDifficulty::Normal, true);
        ASSERT_TRUE(task);
        EXPECT_NE(task->TaskTypeEnum(), DB::TaskCode::StockRandomProduct) << "no product is unlocked in its window";
        EXPECT_NE(task->TaskTypeEnum(), DB::TaskCode::PlaceRandomFurniture) << "no piece has been bought";
    }
}

// A random task draws only what the player has: a product designed, a piece bought. One that the player's level
// would open is no target yet.
TEST_F(SeasonPassTest, ARandomTaskDrawsOnlyWhatThePlayerHasUnlocked)
{
    AddTask(1, "39", 1, {}, true);
    AddTask(2, "40", 1);
    // Two products and two pieces of furniture exist, and one of each is unlocked further down. A
    // draw from all the rows instead of the unlocked ones would soon bring up the wrong one. The
    // item id is ten times the product id, to tell which of them gets stored.
    for (const int id : {90, 91})
        Add<DB::Product>([id](DB::Product& row) { row.ProductId = id, row.ItemId = id * 10, row.OrderTime = 4000; });
    for (const int id : {50, 51})
        Add<DB::Furniture>([id](DB::Furniture& row) { row.FurnitureId = id; });
    Open();
    auto& tasks = *Controller->TaskController;
    // The tasks are taken straight from the tables, in the order of the file: the stocking task
    // first, the placing task second.
    const auto stocking = Controller->SeasonPassDB.seasonTasks.at(0);
    const auto placing = Controller->SeasonPassDB.seasonTasks.at(1);
    // With nothing to draw the setters return false, which is the answer that lets the choice of
    // tasks move on to another one.
    EXPECT_FALSE(tasks.SetRandomUnlockedProductId(*stocking)) << "nothing designed";
    EXPECT_FALSE(tasks.SetRandomUnlockedFurnitureId(*placing)) << "nothing bought";
    Data->AddUserUnlockItem(*Data->GetProduct(91));
    Data->AddUserUnlockItem(*Data->GetFurniture(51));
    for (int draw = 0; draw < 20; ++draw) {
        ASSERT_TRUE(tasks.SetRandomUnlockedProductId(*stocking));
        // The record's ProductId field serves both kinds. For a product it holds the item's id, so
        // product 91 is stored as 910, and for furniture it holds the piece's own id, 51.
        EXPECT_EQ(stocking->UserTaskData()->ProductId, 910);
        ASSERT_TRUE(tasks.SetRandomUnlockedFurnitureId(*placing));
        EXPECT_EQ(placing->UserTaskData()->ProductId, 51);
    }
}

// The developer's command lists every task of the file as daily or ongoing; only the random tasks with nothing to
// draw stay out of the active list, and every task there starts from nothing.
TEST_F(SeasonPassTest, EveryTaskIsListedByTheDeveloperCommandAndOnlyTheDrawnOnesAreActive)
{
    AddTask(1, "39", 1, {}, true);
    AddTask(2, "19", 1, {}, true);
    AddTask(3, "40", 1);
    AddTask(4, "20", 5);
    Open();
    auto& tasks = *Controller->TaskController;
    // Reduces a task list to its ids, so that the order is compared too and a failure prints
    // readable numbers.
    const auto ids = [](const SeasonTasksController::TaskList& list) {
        std::vector<int> each;
        for (const auto& task : list)
            each.push_back(task->SeasonPassTaskId);
        return each;
    };
    // The two lists of the controller and the returned list differ by design: the former hold
    // tasks 1 to 4 by kind, the latter leaves out 1 and 3, which have nothing to draw.
    const auto active = tasks.LoadALLTasks();
    EXPECT_EQ(ids(tasks.activeDailyTasks), (std::vector{1, 2}));
    EXPECT_EQ(ids(tasks.activeOngoingTasks), (std::vector{3, 4}));
    EXPECT_EQ(ids(active), (std::vector{2, 4})) << "no product nor furniture is unlocked to draw";
    EXPECT_FALSE(Controller->Record()->UserTaskDataDic.contains(1));
}

// A row whose type is not a number is dropped without failing the file, so two of the three tasks
// remain. Titles fill in {0} alone: a {1} or an unclosed brace stays in the text as written, and
// for a type with nothing to show there {0} becomes empty.
TEST_F(SeasonPassTest, TasksThatCannotBeReadAreLeftOutAndTitlesShowAsTheyStand)
{
    AddTask(1, "twenty", 1);
    AddTask(2, "19", 1, [](Json& task) { task.Set("TaskDescription", "Beat {1} record {"); });
    AddTask(3, "19", 1);
    Open();
    ASSERT_EQ(Controller->SeasonPassDB.seasonTasks.size(), 2);
    EXPECT_EQ(Active(2)->Title(), "Beat {1} record {");
    EXPECT_EQ(Active(3)->Title(), "Do it ");
    EXPECT_FALSE(Active(1));
}

// The levels file is cut off in the middle of a key. Reading throws, the broken file is removed,
// and the intact files beside it stay, so a single file is lost and not the whole set.
TEST_F(SeasonPassTest, AStoredFileThatDoesNotParseIsDeletedForTheNextStart)
{
    WriteFiles();
    const std::string levels = Paths()->GetStreamingAssetsPath(std::string(Folder) + "SeasonPassLevel.json");
    File::WriteAllText(levels, R"([{"levelID":1,"XPRe)");
    EXPECT_ANY_THROW(SeasonPassController::ReadFiles(Folder));
    EXPECT_FALSE(File::Exists(levels));
    EXPECT_TRUE(File::Exists(Paths()->GetStreamingAssetsPath(std::string(Folder) + "SeasonPass.json")));
}

// These tasks count the player's level itself, not the events. At level 6 the task for 5 is done
// as it is drawn and pays 25, while the tasks for 8 and 10 stand at 6.
TEST_F(SeasonPassTest, ATaskToReachALevelCountsTheLevelThePlayerHasWhenItIsDrawn)
{
    AddTask(1, "20", 8);
    AddTask(2, "20", 5);
    AddTask(3, "20", 10, {}, true);
    Config.Set("maxOnGoingTaskCount", 2);
    // The level has to be saved between starting the player and opening the season, since the
    // tasks read it when they are drawn. Open() would leave no room for that.
    StartPlayer();
    Player()->UserLevel = 6;
    Player()->Save();
    OpenStarted();
    // Drawn on a player of level 6, the tasks count it; the one below it is done and paid once, and the daily
    // set that holds one task three times counts it once.
    ASSERT_TRUE(Active(1) && Active(2) && Active(3));
    EXPECT_EQ(Active(1)->currentCount(), 6);
    EXPECT_TRUE(Active(2)->isDone());
    EXPECT_EQ(Active(3)->currentCount(), 6);
    EXPECT_EQ(Controller->progress(), 25);
    EventController::Instance()->AddController(Controller);
    // The new level replaces the count: 6 becomes 8, not 14. That finishes the task for 8 and
    // brings the points to 50, while the daily task for 10 goes on at 8.
    EventController::Instance()->ReachLevel(8);
    RunFrames(2);
    EXPECT_TRUE(Active(1)->isDone());
    EXPECT_EQ(Active(3)->currentCount(), 8);
    EXPECT_EQ(Controller->progress(), 50);
}

// The controller hears events here while it has no tables, no record and no tasks. The event must
// neither fail nor be kept for later, so the task of the matching type still starts at 0 once the
// season opens.
TEST_F(SeasonPassTest, EventsBeforeTheSeasonRunsChangeNothing)
{
    AddTask(1, "19", 1);
    StartPlayer();
    WriteFiles();
    EventController::Instance()->AddController(Controller);
    EventController::Instance()->BestSalesRecord();
    RunFrames(2);
    Controller->SeasonPassDB = SeasonPassController::ReadFiles(Folder);
    Controller->seasonPassConfig = Controller->SeasonPassDB.config;
    ASSERT_TRUE(Controller->TryUnlock());
    EXPECT_EQ(Active(1)->currentCount(), 0);
}

namespace {

// One row for each event: the task that should or should not hear it, the change to its variables,
// the call that raises the event and the count expected from zero. An Expected of 0 marks a task
// of the right type whose variables do not match.
struct EventCase {
    const char* Name;
    std::string Type;
    std::function<void(Json&)> Variables;
    std::function<void(EventController&, const Ptr<DB::Product>&)> Raise;
    int Expected;
};

}

// All cases live in one season as separate tasks, so each event is raised with the tasks of the
// other cases listening as well. The target of 100 is above the counts expected here, so the tasks
// stay open unless a case sets its own VariableN.
TEST_F(SeasonPassTest, EachEventAdvancesTheTasksThatItFulfilsOnce)
{
    // Brand 8, category 4, colour tag 3 and feature tag 12 are what the cases match against. The
    // first tag string counts although it also names a 7 that the item lacks; the second asks for
    // a 13 that it lacks and does not count.
    const auto item = Add<DB::Item>([](DB::Item& row) {
        row.ItemId = 700;
        row.CategoryId = 4;
        row.BrandId = 8;
        row.ColorTagId1 = 3;
        row.FeatureTagId1 = 12;
    });
    const auto product = Add<DB::Product>([](DB::Product& row) {
        row.ProductId = 70;
        row.ItemId = 700;
        row.BrandId = 8;
        row.CategoryId = 4;
    });
    // A product of a prop has no item: its category is its own.
    const auto prop = Add<DB::Product>([](DB::Product& row) {
        row.ProductId = 71;
        row.ItemId = 0;
        row.CategoryId = 5;
    });
    // Turns a list of keys and values into the function that AddTask calls on the row.
    const auto set = [](std::initializer_list<std::pair<const char*, Json>> list) {
        // The list is copied into a vector because the array behind an initializer_list ends with
        // the call, while the returned function runs later, when the tasks are added. Keeping the
        // list itself would leave it pointing at dead memory.
        return [values = std::vector(list)](Json& task) {
            for (const auto& [key, value] : values)
                task.Set(key, value);
        };
    };
    // A contest of this type is expected to count for the voting task with VariableX 1 and not for
    // the one with 3.
    const auto contest = New<DB::Contest>();
    contest->ContestId = 5;
    contest->ContestType = "sn_fashion";
    const std::vector<EventCase> cases{
        {"best sales", "19", {}, [](EventController& e, auto&) { e.BestSalesRecord(); }, 1},
        {"level", "20", {}, [](EventController& e, auto&) { e.ReachLevel(12); }, 12},
        {"expand anywhere", "21", {}, [](EventController& e, auto&) { e.ExpandBoutique(2); }, 1},
        {"unlock boutique 3", "16", set({{"VariableX", 3}}), [](EventController& e, auto&) { e.UnlockBoutique(3); }, 1},
        {"unlock another", "16", set({{"VariableX", 4}}), [](EventController& e, auto&) { e.UnlockBoutique(3); }, 0},
        {"staff snapshot", "35", set({{"VariableY", 2}}), [](EventController& e, auto&) { e.TakeSnapshotStaff(2); }, 1},
        {"boutique snapshot for staff", "35", set({{"VariableY", 2}}),
         [](EventController& e, auto&) { e.TakeSnapshotBoutique(1); }, 0},
        {"gems", "8", set({{"VariableY", 2}}),
         [](EventController& e, auto&) { e.Give(CurrencyType::CURRENCY_GEM, 30); }, 30},
        {"coins for gems", "8", set({{"VariableY", 1}}),
         [](EventController& e, auto&) { e.Give(CurrencyType::CURRENCY_GEM, 30); }, 0},
        {"text", "9", set({{"VariableN", 1}}), [](EventController& e, auto&) { e.ShowText(); }, 1},
        {"order brand", "37", set({{"VariableY", 8}}), [](EventController& e, auto& p) { e.OrderProduct(p); }, 1},
        {"order other brand", "37", set({{"VariableY", 9}}), [](EventController& e, auto& p) { e.OrderProduct(p); }, 0},
        {"design category", "11", set({{"VariableY", 4}}), [](EventController& e, auto& p) { e.DesignProduct(p); }, 1},
        {"design a prop's category", "11", set({{"VariableY", 5}}),
         [prop](EventController& e, auto&) { e.DesignProduct(prop); }, 1},
        {"stock brand", "1", set({{"VariableY", 8}}), [](EventController& e, auto& p) { e.StockProduct(p, 1); }, 1},
        {"stock category twice, once each", "2", set({{"VariableY", 4}, {"VariableZ", 1}}),
         [](EventController& e, auto& p) {
             // VariableZ of 1 asks for each item once, so stocking the same product twice gives 1
             // and not 2.
             e.StockProduct(p, 1);
             e.StockProduct(p, 1);
         },
         1},
        {"stock tag", "31", set({{"VariableS", "c3of7af12"}}),
         [](EventController& e, auto& p) { e.StockProduct(p, 1); }, 1},
        {"stock missing tag", "31", set({{"VariableS", "c3af13"}}),
         [](EventController& e, auto& p) { e.StockProduct(p, 1); }, 0},
        {"vote fashion", "33", set({{"VariableX", 1}}),
         [contest](EventController& e, auto&) { e.VoteContest(contest); }, 1},
        {"vote makeup", "33", set({{"VariableX", 3}}), [contest](EventController& e, auto&) { e.VoteContest(contest); },
         0},
        // A contest's character that she does not own has no figure: it is heard wearing what it was dressed in.
        {"dress a figureless character", "6", set({{"VariableY", 8}}),
         [item](EventController& e, auto&) {
             const auto stranger = New<Korrin::Services::QoxaCharacter>(
                 Korrin::Services::QoxaCharacter::CharacterType::Customer, nullptr, nullptr,
                 Handle<Korrin::Services::AssetVornService>{}, Korrin::Services::QoxaCharacter::Quality::DRESSUP);
             stranger->Dress({item});
             // The list passed with the event is empty, so brand 8 can be found in nothing but the
             // item that the character was dressed in just before.
             e.UpdateDressUp(stranger, {});
         },
         1},
    };
    // Ids are the index plus one, and the check in the loop below uses the same sum to find the
    // task of its case.
    for (std::size_t index = 0; index < cases.size(); ++index)
        AddTask(static_cast<int>(index) + 1, cases[index].Type, 100, cases[index].Variables);
    // Raised to the number of cases so that each of them is active. The assertion after opening
    // guards this, since a case whose task was not drawn would have nothing to check.
    Config.Set("maxOnGoingTaskCount", static_cast<int>(cases.size()));
    Open();
    ASSERT_EQ(Controller->GetAllActiveTasks().size(), cases.size());
    EventController::Instance()->AddController(Controller);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // An event can advance tasks of other cases too, as the stocking events share one product.
        // Count and stock list are both reset, because an item left in the list from an earlier
        // case would not count again for a task that takes each item once.
        for (const auto& task : Controller->GetAllActiveTasks()) {
            task->SetCurrentCount(0);
            task->StockList().clear();
        }
        cases[index].Raise(*EventController::Instance(), product);
        RunFrames(2);
        // Looks at the case's own task and no other, after frames have run, so a handler need not
        // count within the call itself.
        EXPECT_EQ(Active(static_cast<int>(index) + 1)->currentCount(), cases[index].Expected) << cases[index].Name;
    }
}

// A brand task that counts each item once lists an item only once it has counted: the same item again counts nothing,
// another counts, and one stocked after the task is done stays off the list. A count back at nothing starts the
// list again.
TEST_F(SeasonPassTest, ABrandTaskCountsEachItemOnceAndListsItOnlyAsItCounts)
{
    for (const int id : {700, 701, 702})
        Add<DB::Item>([id](DB::Item& row) { row.ItemId = id, row.CategoryId = 4, row.BrandId = 8; });
    // Products 70, 71 and 72 for items 700, 701 and 702, all of brand 8. Different ids for product
    // and item show that the stock list holds item ids.
    std::vector<Ptr<DB::Product>> products;
    for (const int id : {700, 701, 702})
        products.push_back(Add<DB::Product>([id](DB::Product& row) {
            row.ProductId = id - 630, row.ItemId = id, row.BrandId = 8, row.CategoryId = 4;
        }));
    // Two items are enough to finish the task, which leaves the third to arrive when it is already
    // done.
    AddTask(1, "1", 2, [](Json& task) { task.Set("VariableY", 8), task.Set("VariableZ", 1); });
    Config.Set("maxOnGoingTaskCount", 1);
    Open();
    EventController::Instance()->AddController(Controller);
    const auto task = Active(1);
    ASSERT_TRUE(task);
    const auto stock = [&](int index) {
        EventController::Instance()->StockProduct(products[static_cast<std::size_t>(index)], 1);
        RunFrames(2);
    };
    stock(0);
    stock(0);
    EXPECT_EQ(task->currentCount(), 1) << "the same item once";
    stock(1);
    EXPECT_EQ(task->currentCount(), 2);
    EXPECT_TRUE(task->isDone());
    stock(2);
    EXPECT_EQ(task->currentCount(), 2);
    EXPECT_EQ(task->StockList(), (std::vector<int>{700, 701})) << "a step the task did not take lists nothing";
    // Reads the record for itself to prove that the list is saved with the count. A count without
    // its list would let the same item count again after a restart.
    SeasonPassService later;
    later.Init(3);
    EXPECT_EQ(later.UserData->UserTaskDataDic.ValueOr(1)->StockList, (std::vector<int>{700, 701})) << "saved";

    // The list still holds 700 and 701 at this point. The next item must be taken as the first of
    // a new count, so 700 counts and the list becomes just that one.
    task->SetCurrentCount(0);
    stock(0);
    EXPECT_EQ(task->currentCount(), 1) << "counted again from nothing";
    EXPECT_EQ(task->StockList(), std::vector<int>{700});
}

// The refusals come first: no currency, the wrong boutique, a save that fails. After each the
// coins must be untouched. Then one gift goes through and is checked in memory and on disk.
TEST_F(SeasonPassTest, AGiftIsPaidOnlyWhenItCounts)
{
    AddTask(1, "8", 200, [](Json& task) { task.Set("VariableY", 1); });
    Config.Set("maxOnGoingTaskCount", 1);
    Open();
    EventController::Instance()->AddController(Controller);
    Player()->UserCoin = 1000;
    Player()->Save();
    const auto gift = Active(1);

    // The live task is changed directly, so that one opened season serves for each refusal. The
    // values are put back before the next check.
    gift->VariableY = 0;
    EXPECT_FALSE(Controller->GiveForTask(gift)) << "a gift of neither coins nor gems";
    gift->VariableY = 1;
    Controller->seasonPassData->seasonData->BoutiqueId = 3;
    EXPECT_FALSE(Controller->GiveForTask(gift)) << "the season's boutique is not on show";
    Controller->seasonPassData->seasonData->BoutiqueId = 0;
    EXPECT_EQ(Player()->UserCoin, 1000);

    // A gift that cannot be saved takes nothing and counts nothing.
    Data->Connection()->Execute(
        "create trigger full before update on user_data begin select raise(abort, 'no room'); end");
    // The trigger makes each update of the player's row fail. The gift returns false, and the
    // coins, the count and the season's points in memory are as before, not just those in the
    // file.
    EXPECT_FALSE(Controller->GiveForTask(gift));
    EXPECT_EQ(Player()->UserCoin, 1000);
    EXPECT_EQ(gift->currentCount(), 0);
    EXPECT_EQ(Controller->progress(), 0);
    Data->Connection()->Execute("drop trigger full");

    // The spend and the count reach the save in one commit, before the next frame. The gift is the whole amount, also
    // when another gift has counted towards it.
    gift->SetCurrentCount(50);
    // Starts from a count of 50 out of 200. The whole 200 is paid all the same, which leaves 800
    // coins and a count of 250.
    ASSERT_TRUE(Controller->GiveForTask(gift));
    EXPECT_EQ(Player()->UserCoin, 800);
    // A second connection sees committed data alone. It is read before any frame runs, so a save
    // put off to the next frame would still show 1000 coins here.
    const auto reader = New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath());
    EXPECT_EQ(reader->ExecuteScalar<int>("select user_coin from user_data"), 800);
    const Json stored =
        Json::Parse(reader->ExecuteScalar<std::string>("select value from user_config where key = 'Season_3'"));
    EXPECT_EQ(stored["UserTaskDataDic"][std::to_string(gift->SeasonPassTaskId)]["Current"].AsInt(), 250);
    RunFrames(2);
    EXPECT_TRUE(gift->isDone());
    EXPECT_EQ(Controller->progress(), 25);
    EXPECT_TRUE(Controller->HasSeasonTaskUpdated) << "announced once the gift has counted";
    EXPECT_FALSE(Controller->GiveForTask(gift)) << "a done task takes nothing more";
    EXPECT_EQ(Player()->UserCoin, 800);
}

/// The coins and whether the first free reward is claimed, as a second reader of the save finds them.
std::pair<int, bool> StoredClaim()
{
    // Opened anew at each call, so what it finds has been committed and is not the controller's
    // view of an open transaction.
    const auto reader = New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath());
    const int coins = reader->ExecuteScalar<int>("select user_coin from user_data");
    // The aggregate returns a row even when the record has not been saved yet, and coalesce turns
    // its null into an empty string, which is then read as nothing claimed.
    const std::string record =
        reader->ExecuteScalar<std::string>("select coalesce(max(value), '') from user_config where key = 'Season_3'");
    const Json entry = record.empty() ? Json() : Json::Parse(record)["UserRewardDataDic"]["1"];
    // The stored number 2 stands for the claimed state. An entry without a state counts as not
    // claimed.
    return {coins, entry.Contains("RewardState") && entry["RewardState"].AsInt() == 2};
}

/// A claim and its payout reach the save together: when the payout cannot be written, the claim is not kept either,
/// in the file or in memory, and once the save works again the reward is paid exactly once.
TEST_F(SeasonPassTest, AClaimWhosePayoutCannotBeSavedIsNotKeptAndPaysOnceLater)
{
    Open();
    const auto reward = Controller->seasonPassData->freeRewards.front();
    ASSERT_EQ(reward->rewardID, 1);
    ASSERT_EQ(reward->rewardState(), RewardState::Claim);
    const int coins = Player()->UserCoin;

    Data->Connection()->Execute(
        "create trigger full before update on user_data begin select raise(abort, 'no room'); end");
    // The payout is an update of the player's row, which the trigger blocks, so the claim has to
    // be undone with it. A reward left as claimed here would be lost, and coins left in memory
    // would be given for nothing.
    EXPECT_FALSE(Controller->ClaimReward(reward));
    EXPECT_EQ(reward->rewardState(), RewardState::Claim);
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(StoredClaim(), std::pair(coins, false));

    Data->Connection()->Execute("drop trigger full");
    EXPECT_TRUE(Controller->ClaimReward(reward));
    // Exactly 10 coins more than before the failed try, so that try left nothing behind to be paid
    // later.
    EXPECT_EQ(StoredClaim(), std::pair(coins + 10, true));
    EXPECT_FALSE(Controller->ClaimReward(reward)) << "a claimed reward pays nothing more";
    EXPECT_EQ(Player()->UserCoin, coins + 10);

    // Compares the number of reward entries with those in memory, so the record saved along with
    // the claim is whole and does not hold the claimed reward alone.
    SeasonPassService later;
    later.Init(3);
    EXPECT_EQ(later.UserData->UserRewardDataDic.size(), Controller->Record()->UserRewardDataDic.size())
        << "the next start reads the record from the save";
}

// What a grant owes the season before it runs waits in the save, and the season takes it as it opens, in the commit
// that clears the note: an opening whose commit fails pays nothing and leaves the note to the next try.
TEST_F(SeasonPassTest, WhatAGrantOwesTheSeasonIsPaidOnceAsItOpens)
{
    StartPlayer();
    // Two debts add up in one note: 30 and 20 points make 50, and the pass is owed as soon as one
    // of them includes it, whatever the other says.
    Data->Atomically([&] {
        SeasonPassController::Owe(*Data, 30, false);
        SeasonPassController::Owe(*Data, 20, true);
    });
    // Blocks the update of the note and nothing else in the settings. It is set up after both
    // debts are noted, so it hits the clearing of the note when the season opens.
    Data->Connection()->Execute("create temp trigger full before update on user_config when old.key = "
                                "'season_pass_owed' begin select raise(abort, 'no room'); end");
    // The failed payment does not stop the opening: OpenStarted itself asserts that the season is
    // open, and the checks below find it without points and without the pass.
    OpenStarted();
    EXPECT_EQ(Controller->Record()->seasonPoints, 0);
    EXPECT_FALSE(Controller->Record()->isSeasonPremium);
    EXPECT_FALSE(Controller->seasonPassData->premiumRewards.front()->rewardState() == RewardState::Claim);

    Data->Connection()->Execute("drop trigger full");
    // The second try pays the points and the pass together, and the first premium slot opens at
    // once. With nothing left to pay the call still returns true, so true means that no debt
    // remains, not that something was paid.
    EXPECT_TRUE(Controller->PayOwed());
    EXPECT_EQ(Controller->Record()->seasonPoints, 50);
    EXPECT_TRUE(Controller->Record()->isSeasonPremium);
    EXPECT_EQ(Controller->seasonPassData->premiumRewards.front()->rewardState(), RewardState::Claim);
    EXPECT_TRUE(Controller->PayOwed());
    EXPECT_EQ(Controller->Record()->seasonPoints, 50) << "paid once";
    SeasonPassService later;
    later.Init(3);
    EXPECT_EQ(later.UserData->seasonPoints, 50) << "the payment is in the save";
    EXPECT_TRUE(later.UserData->isSeasonPremium);
}

/// A record that an older game kept in the preferences is read, and the save keeps it from the next change on.
TEST_F(SeasonPassTest, ARecordThatAnOlderGameKeptInThePreferencesIsTakenOver)
{
    // The old place holds the record under the same key, with just the two fields given; what is
    // missing must not keep it from being read.
    Vessa::IO::Preferences::Instance()->SetString("Season_3", R"({"seasonPoints":70,"isSeasonPremium":true})");
    Open();
    EXPECT_EQ(Controller->Record()->seasonPoints, 70);
    EXPECT_TRUE(Controller->Record()->isSeasonPremium);
    // The first change writes the record to the save, with 70 + 5 points, and takes the key out of
    // the preferences, so there are not two records that could drift apart.
    Controller->AddSeasonPoints(5);
    EXPECT_FALSE(Vessa::IO::Preferences::Instance()->HasKey("Season_3"));
    SeasonPassService later;
    later.Init(3);
    EXPECT_EQ(later.UserData->seasonPoints, 75);
}

// Those waiting for the season run once it is open, in the order they came, and find it open: one that waits for it in
// turn, as a button that shows a part of the season, runs at once, and so does one that comes later.
TEST_F(SeasonPassTest, WaitingCallbacksRunInTheirOrderOnceTheSeasonIsOpenAndSeeItOpen)
{
    StartPlayer();
    std::vector<std::string> heard;
    // The inner callback is registered while the waiting ones are being run. It is expected
    // between the first and the second, so the controller must count as open before it runs the
    // list, and the list must bear a new request in the middle of its run.
    Controller->OnInitialzed([&] {
        heard.push_back(Controller->IsInitialzed ? "first, open" : "first, closed");
        Controller->OnInitialzed([&] { heard.push_back(Controller->IsInitialzed ? "inner, open" : "inner, closed"); });
    });
    Controller->OnInitialzed([&] { heard.push_back(Controller->IsInitialzed ? "second, open" : "second, closed"); });
    EXPECT_TRUE(heard.empty());
    OpenStarted();
    EXPECT_THAT(heard, testing::ElementsAre("first, open", "inner, open", "second, open"));
    // No frame is run before the check: on an open season the callback is called within
    // OnInitialzed itself.
    Controller->OnInitialzed([&] { heard.push_back("later"); });
    EXPECT_EQ(heard.back(), "later");
}

TEST_F(SeasonPassTest, ARecordThatDoesNotReadKeepsTheSeasonOffInThisRun)
{
    StartPlayer();
    // The text is not valid JSON. The steps of opening are then written out by hand, because
    // OpenStarted would assert that the season is open.
    Data->SetSavedSetting("Season_3", "Season_3", "{not a record");
    WriteFiles();
    Controller->SeasonPassDB = SeasonPassController::ReadFiles(Folder);
    Controller->seasonPassConfig = Controller->SeasonPassDB.config;
    bool shown = false;
    Controller->OnInitialzed([&] { shown = true; });
    // True here does not mean that the season runs: IsInitialzed stays false, the waiting callback
    // is not called and there is no record. Code that uses Record() has to allow for null.
    EXPECT_TRUE(Controller->TryUnlock());
    EXPECT_FALSE(Controller->IsInitialzed);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(Controller->Record());
}

// A season that comes back opens in its run of the day, with that run's end and a record of its own; the record of
// its first run stays as it was saved.
TEST_F(SeasonPassTest, ASeasonThatComesBackOpensItsRunOfTheDayWithAFreshRecord)
{
    const DateTime now = TimeManager::Instance()->CurrentTime();
    // The first run lasts from day -100 to day -80. Repeated every 50 days, the second starts at
    // -50 and the third today, ending in 20 days. That is Occurrence 2, as the first run is 0.
    Json& season = Seasons.Items().at(0);
    season.Set("startTime", Json(now.AddDays(-100).ToIso8601()));
    season.Set("endTime", Json(now.AddDays(-80).ToIso8601()));
    season.Set("RepeatDays", Json(50));
    StartPlayer();
    // Saved under the key of the first run. If the third run used the same record, it would open
    // with 70 points and the pass.
    Data->SetSavedSetting("Season_3", "Season_3", R"({"seasonPoints":70,"isSeasonPremium":true})");
    OpenStarted();
    EXPECT_EQ(Controller->seasonPassData->seasonId, 3) << "its rewards and pictures";
    EXPECT_EQ(Controller->seasonPassData->seasonData->Occurrence, 2);
    // The tolerance of a hundredth of a day, about 14 minutes, takes up the time that passes in
    // the test and what is lost in writing the date as text.
    EXPECT_NEAR((Controller->seasonPassData->seasonData->endTime - now).TotalDays(), 20, 0.01);
    EXPECT_EQ(Controller->seasonPassData->freeRewards.size(), 3U);
    EXPECT_EQ(Controller->Record()->seasonPoints, 0);
    EXPECT_FALSE(Controller->Record()->isSeasonPremium);
    Controller->AddSeasonPoints(5);
    // The second argument of Init picks the run, and without it the record is that of the first.
    // The five points must appear in the third run's record and leave the first at 70.
    SeasonPassService first, third;
    first.Init(3);
    third.Init(3, 2);
    EXPECT_EQ(first.UserData->seasonPoints, 70);
    EXPECT_EQ(third.UserData->seasonPoints, 5);
}

TEST_F(SeasonPassTest, OnceOpenTheSeasonIsNotOpenedAgain)
{
    AddTask(1, "19", 1);
    Open();
    // Set by hand to stand for a request still waiting. TryUnlock() on an open season answers true
    // and clears the flag without drawing or reading anything anew for the player to lose.
    Controller->IsWaitingToUnlock = true;
    ASSERT_TRUE(Controller->TryUnlock());
    EXPECT_FALSE(Controller->IsWaitingToUnlock) << "no later level-up panel opens it a second time";
}

TEST_F(SeasonPassTest, TheFullGrantUnlocksAPropAndATrackGrantsNone)
{
    StartPlayer();
    // The same prop is granted twice, and the place and the scope decide: from the season's track
    // nothing is unlocked, with the full scope it is. Cash from the track is paid as usual.
    RewardClaims(RewardType::Prop, 41, 1, TransactionPlace::SEASON_PASS);
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Prop, 41));
    RewardClaims(RewardType::Prop, 41, 1, TransactionPlace::EndlessTreasure, GrantScope::Full);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Prop, 41)) << "a prop that a treasure sells is the player's";
    const int coins = Player()->UserCoin;
    RewardClaims(RewardType::Cash, 0, 300, TransactionPlace::SEASON_PASS);
    EXPECT_EQ(Player()->UserCoin, coins + 300);
}

// A booster slot's bubble and claim name the booster by what it does.
TEST_F(SeasonPassTest, ABoosterRewardIsNamedByItsDescription)
{
    Add<DB::Booster>([](auto& row) {
        row.BoosterId = 3, row.DisplayName = "Priority Courier", row.Description = "One order arrives sooner";
    });
    StartPlayer();
    // Made without a season or a controller's tables: for this reward type the productID is read
    // as a booster id and looked up in the data.
    const auto reward = New<SeasonRewardData>();
    reward->rewardType = RewardType::Booster;
    reward->productID = 3;
    EXPECT_EQ(reward->DisplayName(), "One order arrives sooner");
}

// The icon comes from a walk over the task's variables. A variable that is set can end the walk,
// and when none does, the task's type gives the icon.
TEST_F(SeasonPassTest, ATaskIconIsTheFirstSourceThatDecidesElseItsTypesFallback)
{
    Add<DB::Brand>([](auto& row) { row.BrandId = 5, row.SpriteName = "muse"; });
    Add<DB::Category>([](auto& row) { row.CategoryId = 1, row.SpriteName = "tops"; });
    Add<DB::Category>([](auto& row) { row.CategoryId = 3, row.SpriteName = "dresses"; });
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 4, row.DealName = "Spring"; });
    Add<DB::FurnitureType>([](auto& row) { row.FurnitureTypeId = 9, row.Name = "floor"; });
    Add<DB::ColorTag>([](auto& row) { row.ColorTagId = 2, row.Red = 1, row.Green = 0.5f, row.Blue = 0; });
    StartPlayer();
    // The letters are the task's variables of the same name, and icon is the path or sprite name
    // expected from them.
    struct Case {
        const char* type;
        int c, d, x, y, z;
        const char* s;
        const char* icon;
    };
    // An empty icon differs from a fallback. For type 37, VariableY 98 names a brand that does not
    // exist and ends the walk with nothing, while 0 names none and leads on to the order icon.
    const Case cases[] = {
        {"1", 0, 0, 0, 5, 0, "0", "Images/2x/Brand/muse_small.png"},
        // The product's own picture decides once its id is set, though there is no such product.
        {"1", 0, 0, 777, 5, 0, "0", ""},
        {"1", 0, 4, 0, 5, 0, "0", "Images/2x/SpecialDeal/icon/4.png"},
        // A deal that does not exist decides nothing, and the walk goes on.
        {"1", 0, 99, 0, 5, 0, "0", "Images/2x/Brand/muse_small.png"},
        {"37", 0, 0, 0, 0, 0, "0", "order"},
        {"37", 0, 0, 0, 98, 0, "0", ""},
        {"31", 0, 0, 0, 0, 0, "c13", "multi_color"},
        {"31", 0, 0, 0, 0, 0, "0", "fashion_group"},
        {"31", 0, 0, 0, 3, 0, "0", "Images/2x/Category/dresses.png"},
        {"30", 0, 0, 0, 0, 0, "f77", ""},
        {"5", 0, 0, 0, 0, 0, "0", "clean"},
        {"4", 0, 0, 0, 9, 0, "0", "Images/2x/Category/furniture_type_floor.png"},
        {"32", 0, 0, 0, 0, 0, "0", "decor"},
        {"35", 0, 0, 11, 0, 0, "0", "Shop/thumbnail/11.png"},
        {"35", 0, 0, 3, 0, 0, "0", "boutique_icon_3"},
        {"35", 0, 0, 0, 0, 0, "0", "snap_icon"},
        {"35", 0, 0, 0, 0, 1, "0", "Images/2x/Character/icon/1.png"},
        {"13", 0, 0, 0, 0, 0, "0", "show"},
        // A contest's look that does not exist decides nothing.
        {"12", 99, 0, 0, 0, 0, "0", "show"},
        {"15", 0, 0, 0, 0, 2, "0", "Images/2x/Category/tops.png"},
        {"18", 0, 0, 0, 3, 0, "0", "Images/2x/Category/dresses.png"},
        {"8", 0, 0, 0, 2, 0, "0", "gem"},
        {"21", 0, 0, 0, 0, 0, "0", "furniture_type_expand"},
    };
    for (const Case& row : cases) {
        auto task = New<SeasonTaskData>();
        task->TaskType = row.type;
        task->VariableC = row.c, task->VariableD = row.d, task->VariableX = row.x, task->VariableY = row.y;
        task->VariableZ = row.z, task->VariableS = row.s;
        EXPECT_EQ(task->Thumbnail(), row.icon) << "type " << row.type << ", " << row.x << "/" << row.y << "/" << row.s;
    }
    // Colour tag 2 has red 1, green 0.5 and blue 0. The icon is one neutral sprite for such tags,
    // and the colour is given separately, fully opaque.
    auto coloured = New<SeasonTaskData>();
    coloured->TaskType = "31";
    coloured->VariableS = "c2";
    EXPECT_EQ(coloured->Thumbnail(), "color_tag");
    EXPECT_EQ(coloured->ThumbnailColor(), (Color{1, 0.5f, 0, 1})) << "a colour tag tints its icon";
}

namespace {

/// The season's panel over the main menu, with the shipped templates.
class SeasonPanelTest : public ScreenTest, public SeasonPassTest, public GameControllerTest {};

/// The main menu as the spending question needs it: its session, which needs the whole game, is not started.
class AskingMenu : public MainMenuViewModel {
public:
    using MainMenuViewModel::MainMenuViewModel;

protected:
    // Calls the base by name and so passes over the step of MainMenuViewModel in between, which
    // would start the session.
    void OnConstructed() override { BaseViewModel::OnConstructed(); }
};

/// A gift is paid at the game's one gate, so it is asked about as every spend is with both questions on: gems always,
/// coins only for a high sum (at level 1, from 2750), and a gift asked about is paid and counted only once confirmed.
TEST_F(SeasonPanelTest, AGiftIsAskedAboutAsEverySpendIs)
{
    AddTask(1, "8", 300, [](Json& task) { task.Set("VariableY", 1); });
    AddTask(2, "8", 5, [](Json& task) { task.Set("VariableY", 2); });
    // The first gift counts for the other gift of coins too, but a gift's button gives its whole amount.
    AddTask(3, "8", 3300, [](Json& task) { task.Set("VariableY", 1); });
    Config.Set("maxOnGoingTaskCount", 3);
    Open();
    EventController::Instance()->AddController(Controller);
    // The balances run on from case to case: 5000 - 300 = 4700 coins, then 30 - 5 = 25 gems, then
    // 4700 - 3300 = 1400 coins. The order of the cases matters for that reason.
    Player()->UserCoin = 5000;
    Player()->UserGem = 30;
    Player()->Save();
    SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    game->UserDataService = Data;
    game->MainMenuViewModel = New<AskingMenu>(Data);
    game->SetConfirmCoinSpend(true);
    game->SetConfirmGemSpend(true);
    RunFrames(1);
    game->EnableGameTick(false);
    ShowBackdrop();

    // A null Question means that the gift is paid without asking, as 300 coins are below the sum
    // that counts as high. Coins and Gems are what the player has once the case is over.
    struct Case {
        int Task;
        const char* Question;
        int Coins, Gems;
    };
    const Case cases[] = {
        {1, nullptr, 4700, 30},
        {2, "This action will use gems.", 4700, 25},
        {3, "This is a higher cash action.", 1400, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Task);
        const auto gift = Active(c.Task);
        const int coins = Player()->UserCoin, gems = Player()->UserGem;
        // True also when the question has merely been put up, so the result does not tell whether
        // the gift was paid. The balances and the task below do.
        ASSERT_TRUE(Controller->GiveForTask(gift));
        RunSeconds(0.5);
        if (c.Question) {
            EXPECT_TRUE(IsVisible("\"Go ahead?\""));
            EXPECT_TRUE(IsVisible(fmt::format("\"{}\"", c.Question)));
            EXPECT_EQ(Player()->UserCoin, coins);
            EXPECT_EQ(Player()->UserGem, gems);
            EXPECT_FALSE(gift->isDone()) << "nothing counts before the answer";
            Shot(fmt::format("season-gift-question-{}", c.Task));
            Tap("\"Okay\"");
            RunSeconds(0.5);
        } else {
            EXPECT_FALSE(IsVisible("\"Go ahead?\""));
        }
        RunFrames(2);
        EXPECT_EQ(Player()->UserCoin, c.Coins);
        EXPECT_EQ(Player()->UserGem, c.Gems);
        EXPECT_TRUE(gift->isDone());
    }
}

TEST_F(SeasonPanelTest, FinishedTasksArePutAwayWhileTheBarFillsAndANewLevelOpensItsPopup)
{
    // A day's set of three tasks of 25 points: more than the first level of a season of 500 points in 10 levels.
    for (const int difficulty : {0, 1, 2})
        AddTask(difficulty + 1, "5", 1, [=](Json& task) { task.Set("taskDifficulty", difficulty); }, true);
    Open();
    const auto tasks = Controller->GetAllActiveTasks();
    ASSERT_EQ(tasks.size(), 3u);
    // Three tasks of 25 points make 75, which is level 1 with 25 in it. The tasks are done but not
    // claimed when the panel opens, and that is what starts the walk.
    for (const auto& task : tasks)
        ASSERT_TRUE(Controller->ProgressTasks(task, 1));
    ASSERT_EQ(Controller->GetSeasonPassLevel(), 1);

    ShowBackdrop();
    SeasonPassUI::Show();
    RunSeconds(1);
    EXPECT_TRUE(IsLit("TasksTab")) << "finished tasks bring the task list up";
    EXPECT_TRUE(IsVisible("\"Done!\""));
    EXPECT_EQ(TextOf("ProgressCaption"), "25 / 50") << "a first look starts from the points as they are";
    {
        // The season's pale blue turns the badge's neutral deep colour into a deep blue.
        const auto badge = Scene::Find("LevelBadge")->GetComponent<Ui::Widget>()->GetColor().ToHsv();
        const Vector3 theme = Color::Parse("#D6E4F5").ToHsv();
        EXPECT_NEAR(badge.X, theme.X, 0.01f);
        EXPECT_GT(badge.Y, theme.Y + 0.3f);
    }
    Shot("season-tasks-done");
    // A refresh that comes meanwhile waits for the walk to end.
    Controller->HasSeasonTaskUpdated = true;

    // Three seconds, then a second for each task, and a popup for the level reached.
    ASSERT_TRUE(RunUntil([] { return IsVisible("\"New season level!\""); }, 15));
    // The popup comes after the walk, so by now each task must have been claimed, although a
    // refresh was asked for while it was running.
    for (const auto& task : tasks)
        EXPECT_TRUE(task->isClaimed()) << "each put away as it goes: " << task->SeasonPassTaskId;
    RunSeconds(1);
    Shot("season-new-level");
    Tap("CloseButton");
    RunSeconds(2);
    EXPECT_TRUE(IsLit("RewardsTab"));
    EXPECT_EQ(TextOf("SeasonLevelCaption"), "1");
    // The names of the cells count from 1, so this is the free slot of level 1, the level just
    // reached.
    EXPECT_TRUE(CanTap("ClaimFree2")) << "the reward of the new level waits for its claim";
    Tap("TasksTab");
    RunFrames(2);
    EXPECT_TRUE(IsVisible("ComingSoon")) << "with the day's tasks claimed, new ones are on their way";
}

}

// The season's "Go" leads where the quests' does, but opens the decorate screen without a quest task, leads its
// random tasks to what they drew, and sends the tasks of the season's boutique there only.
TEST_F(SeasonPanelTest, GoLeadsEachTaskWhereItIsDoneAndTheSeasonsBoutiqueTasksOnlyThere)
{
    using Korrin::Services::MainState;
    AddTask(1, "5", 1);
    // The drawn value in a task's record is an item id. The random stocking task below has drawn
    // 8010 and must open product 801, which needs this row to get from one to the other.
    Add<DB::Product>([](auto& p) { p.ProductId = 801, p.ItemId = 8010, p.Name = "Drawn Dress"; });
    Add<DB::Boutique>([](auto& boutique) { boutique.BoutiqueId = 2, boutique.BoutiqueName = "Uptown"; });
    Open();
    StartGameController(Data, [](GameController& game) {
        game.CurrentBoutiqueId = 1;
        game.CharacterService->LoadStaffByBoutiqueId(1);
        game.MysteryService = New<Korrin::Services::MysteryService>();
    });
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    Ptr<Korrin::Services::ChangeStateBaseParameter> last;
    // Going somewhere is a message, so the test listens for it and checks its parameter, without
    // any of the screens being opened.
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) { last = message.Param; });

    struct Case {
        const char* Type;
        int X, Y, Z, C, D;
        /// The item or piece that a random task drew.
        int Drawn;
        MainState State;
        /// Product (or look), brand and category; or furniture, type and maker of the decorate screen.
        std::array<int, 3> Opens;
    };
    // Which variable means what depends on the type. Type 1 reads X and Y as product and brand,
    // type 2 as product and category, and type 31 takes the brand from Z and the category from Y.
    // Type 12 leads to dressing up with X 0 and to the contest with X 3. Where Opens is empty, the
    // state alone is checked.
    const Case cases[] = {
        {"1", 5, 4, 0, 0, 0, 0, MainState::Order, {5, 4, 0}},
        {"2", 5, 2, 0, 0, 0, 0, MainState::Order, {5, 0, 2}},
        {"31", 0, 2, 6, 0, 0, 0, MainState::Order, {0, 6, 2}},
        {"39", 0, 0, 0, 0, 0, 8010, MainState::Order, {801, 0, 0}},
        {"10", 5, 4, 0, 0, 0, 0, MainState::Order, {5, 4, 0}},
        {"11", 5, 2, 0, 0, 0, 0, MainState::Order, {5, 0, 2}},
        {"3", 12, 7, 0, 0, 0, 0, MainState::Decorate, {12, 0, 7}},
        {"40", 0, 7, 0, 0, 0, 33, MainState::Decorate, {33, 0, 7}},
        {"4", 0, 3, 0, 0, 0, 0, MainState::Decorate, {0, 3, 0}},
        {"32", 0, 3, 0, 0, 0, 0, MainState::Decorate, {0, 3, 0}},
        {"21", 0, 0, 0, 0, 0, 0, MainState::Decorate, {0, -1, 0}},
        {"15", 0, 0, 0, 0, 0, 0, MainState::Decorate, {0, 11, 0}},
        {"6", 5, 4, 0, 0, 0, 0, MainState::DressUpStaff, {5, 4, 0}},
        {"7", 5, 2, 0, 0, 0, 0, MainState::DressUpStaff, {5, 0, 2}},
        {"30", 0, 6, 0, 0, 0, 0, MainState::DressUpStaff, {0, 6, 0}},
        {"17", 61, 8, 0, 0, 0, 0, MainState::DressUpStaff, {61, 0, 8}},
        {"18", 61, 8, 0, 0, 0, 0, MainState::DressUpStaff, {61, 0, 8}},
        {"12", 0, 0, 0, 0, 5, 0, MainState::DressUpStaff, {5, 0, 0}},
        {"38", 0, 0, 0, 61, 0, 0, MainState::DressUpStaff, {61, 0, 0}},
        {"12", 3, 0, 0, 0, 5, 0, MainState::Contest, {}},
        {"13", 0, 0, 0, 0, 0, 0, MainState::Contest, {}},
        {"33", 0, 0, 0, 0, 0, 0, MainState::Contest, {}},
        {"16", 0, 0, 0, 0, 0, 0, MainState::Map, {}},
        {"5", 0, 0, 0, 0, 0, 0, MainState::Normal, {}},
        {"34", 0, 0, 0, 0, 0, 0, MainState::Normal, {}},
        {"20", 0, 0, 0, 0, 0, 0, MainState::Normal, {}},
        {"35", 0, 1, 0, 0, 0, 0, MainState::Normal, {}},
    };
    // A new id for each task, well away from the one in the file, gives each its own entry in the
    // record, so what one case has drawn is not found by the next.
    int id = 500;
    const auto go = [&](const Case& test) {
        auto task = New<SeasonTaskData>();
        task->SeasonPassTaskId = id++;
        task->TaskType = test.Type;
        task->VariableX = test.X, task->VariableY = test.Y, task->VariableZ = test.Z;
        task->VariableC = test.C, task->VariableD = test.D, task->VariableN = 1;
        task->UserTaskData()->ProductId = test.Drawn;
        // Cleared before each press, or a task that sends nothing would pass with the message of
        // the case before it.
        last = nullptr;
        SeasonTaskItem::GoBtnAction(task);
        RunFrames(1);
    };
    for (const auto& test : cases) {
        const auto type = std::string("type ") + test.Type;
        go(test);
        ASSERT_TRUE(last) << type;
        EXPECT_EQ(last->State, test.State) << type;
        // The parameter's type tells which screen was asked for, and just that screen's three
        // values are compared. A plain parameter, as for the map or the contest, matches none of
        // these casts.
        if (const auto* order = dynamic_cast<const Korrin::Services::ChangeToOrderStateParameter*>(last.get()))
            EXPECT_EQ((std::array{order->ProductId, order->BrandId, order->CategoryId}), test.Opens) << type;
        if (const auto* deco = dynamic_cast<const Korrin::Services::ChangeToDecorateStateParameter*>(last.get())) {
            EXPECT_EQ((std::array{deco->FurnitureId, deco->TypeId, deco->ManuId}), test.Opens) << type;
            EXPECT_EQ(deco->TaskId, 0) << type << ": a season task is no quest task";
        }
        if (const auto* dress = dynamic_cast<const Korrin::Services::ChangeToDressUpStateParameter*>(last.get())) {
            // A look and a product share the first place in Opens. The look is taken when its id
            // is set, otherwise the product.
            const bool look = dress->YouCustomizationId != 0;
            EXPECT_EQ(
                (std::array{look ? dress->YouCustomizationId : dress->ProductId, dress->BrandId, dress->CategoryId}),
                test.Opens)
                << type;
            EXPECT_TRUE(dress->Character) << type;
        }
    }

    // A stocking task of the season's boutique, in another boutique, is not opened here; in it, it is.
    Controller->seasonPassData->seasonData->BoutiqueId = 2;
    // The first case is a stocking task, which is tied to the season's boutique 2 while the player
    // is in boutique 1. The fifth is a design task, which is not tied. Once the player is in
    // boutique 2, the first opens the order screen again.
    go(cases[0]);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->State, MainState::Normal) << "without the boutiques' panel the player is sent home";
    go(cases[4]);
    EXPECT_EQ(last->State, MainState::Order) << "a design task is done anywhere";
    Game->CurrentBoutiqueId = 2;
    go(cases[0]);
    EXPECT_EQ(last->State, MainState::Order);
    Controller->seasonPassData->seasonData->BoutiqueId = 0;
}

// A brand's mark takes its picture's own size in the task's cell, within the row's well; another icon keeps the
// cell's.
TEST_F(SeasonPanelTest, ABrandTasksIconShowsAtItsPicturesOwnSize)
{
    Add<DB::Brand>([](auto& row) { row.BrandId = 5, row.SpriteName = "brand_basics"; });
    // The brand's badge as the device keeps it once fetched, from the art that ships.
    const std::string badge = "Images/2x/Brand/brand_basics_small.png";
    // The picture goes where a fetched one is kept, so the panel finds it on the device and the
    // test needs no network.
    Directory::Create(Path::DirectoryName(Path::Join(ResourcesManager::LocalPath(), badge)));
    File::WriteAllBytes(Path::Join(ResourcesManager::LocalPath(), badge),
                        File::ReadAllBytes(Path::Join(BuildFolder(), "art", badge)));
    AddTask(1, "1", 5, [](Json& task) { task.Set("VariableY", 5); });
    AddTask(2, "5", 3);
    Open();
    ShowBackdrop();
    SeasonPassUI::Show();
    RunSeconds(1);
    Tap("TasksTab");
    // Goes through the cells by the task they show rather than by position, and skips those that
    // are hidden or empty. Gives an empty handle when the task has no cell yet, which the wait
    // below relies on.
    const auto iconOf = [](int id) -> Handle<Canvas::Image> {
        for (const auto& item : Scene::Find("TasksContent")->GetComponentsInChildren<SeasonTaskItem>())
            if (item->GetObject()->IsActiveInHierarchy() && item->Task() && item->Task()->SeasonPassTaskId == id)
                return item->Icon;
        return {};
    };
    // The picture is loaded after the cell is shown, so it is waited for, up to five seconds. The
    // frames that follow leave time for the size to be set.
    ASSERT_TRUE(RunUntil([&] { return iconOf(1) && iconOf(1)->GetSprite(); }, 5)) << "the brand's picture arrives";
    RunFrames(2);
    const auto brand = iconOf(1);
    const Vector2 native = brand->GetSprite()->Area.Size();
    // The shipped badge is larger than the row's well of 52: it comes down to it, keeping its shape.
    ASSERT_GT(native.X, 52);
    EXPECT_EQ(brand->Width(), 52);
    // The height follows from the picture's shape, rounded to a whole unit: a picture of 104 by 78
    // would come to 52 by 39.
    EXPECT_EQ(brand->Height(), static_cast<int>(std::round(52 * native.Y / native.X)));
    EXPECT_EQ(iconOf(2)->Width(), 40) << "a sprite of the atlas keeps the cell's size";
    Shot("season-task-brand");
}

TEST_F(SeasonPanelTest, ANewSeasonIsGreetedOnceAndItsButtonGoesOnToThePanel)
{
    Open();
    ShowBackdrop();
    int goneOn = 0;
    // True says that the greeting is on show. The callback waits for its button, so the count of
    // calls is still open to check after the tap.
    ASSERT_TRUE(SeasonNewUI::Welcome([&] {
        ++goneOn;
        SeasonPassUI::Show();
    }));
    RunSeconds(1);
    EXPECT_TRUE(IsVisible("\"A new season has begun\""));
    EXPECT_EQ(TextOf("SeasonTitle"), "Spring");
    Shot("season-new");
    EXPECT_FALSE(SeasonNewUI::Welcome({})) << "a season is greeted once";
    Tap("\"Let's go!\"");
    RunSeconds(1);
    EXPECT_EQ(goneOn, 1);
    EXPECT_TRUE(IsVisible("RewardsTab"));
    EXPECT_FALSE(IsVisible("\"A new season has begun\""));

    // The mark is in the season's record, which the next start reads.
    Controller->SeasonPassService->Init(3);
    EXPECT_TRUE(Controller->Record()->isSeasonWelcomed);
}

// A golden item waits for its picture; one whose picture cannot be had keeps waiting rather than show an empty cell as
// done.
TEST_F(SeasonPanelTest, AGoldenItemWhosePictureCannotBeHadKeepsItsWaitingSign)
{
    // A premium reward for a product that is not in the data. It comes fourth after the three of
    // the fixture, hence PremiumReward4 below. The coins in the first cell have no picture to wait
    // for and show the contrast.
    Rewards.Add(Json::Table({{"rewardID", 50},
                             {"levelID", 3},
                             {"seasonID", 3},
                             {"productID", 999},
                             {"rewardAmount", 1},
                             {"isPremium", true},
                             {"rewardType", 5}}));
    Open();
    ShowBackdrop();
    SeasonPassUI::Show();
    RunSeconds(1);
    const auto coins = Scene::Find("PremiumReward1");
    const auto item = Scene::Find("PremiumReward4");
    ASSERT_TRUE(coins && item);
    EXPECT_FALSE(coins->GetComponent<SeasonRewardItem>()->LoadingObject->IsActiveSelf());
    EXPECT_TRUE(item->GetComponent<SeasonRewardItem>()->LoadingObject->IsActiveSelf()) << "no such product";
}

TEST_F(SeasonPanelTest, TheTaskClocksTickFromASecondAfterTheOpening)
{
    AddTask(1, "5", 3);
    Open();
    ShowBackdrop();
    SeasonPassUI::Show();
    RunFrames(2);
    const auto panel = Scene::FindFirst<SeasonPassUI>();
    ASSERT_TRUE(panel);
    // Both clocks are blank until the first tick, one second after the panel opens. Anything that
    // reads their text sooner gets an empty string.
    EXPECT_EQ(panel->DailyTimer->Text(), "");
    EXPECT_EQ(panel->RefillLeftCaption->Text(), "");
    RunSeconds(1.1);
    // Two units next to each other, such as hours and minutes. The refill was set for 60 minutes
    // at the opening, so a little over a second later it shows 59 minutes and some seconds.
    EXPECT_THAT(panel->DailyTimer->Text(), testing::MatchesRegex("[0-9]+[dhm][0-9]+[hms]"));
    EXPECT_THAT(panel->RefillLeftCaption->Text(), testing::StartsWith("59m "));
}

TEST_F(SeasonPanelTest, OverTheSeasonSellsNoPassAgainAndADueRefillRebuildsNothing)
{
    AddTask(1, "5", 3);
    Open();
    // Set in the record itself, as it would be for a player who bought the pass while the season
    // ran.
    Controller->Record()->isSeasonPremium = true;
    // The season has 30 days left and is over a full day after its end, so 33 days lie clearly
    // beyond both.
    TimeManager::Instance()->AddDay(33);
    ASSERT_TRUE(Controller->IsSeasonOver());
    ASSERT_FALSE(Controller->IsPlayerHasPremium()) << "over, the pass no longer counts as held";
    ShowBackdrop();
    SeasonPassUI::Show();
    RunSeconds(4);
    const auto panel = Scene::FindFirst<SeasonPassUI>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(IsVisible("OverBanner"));
    EXPECT_FALSE(IsVisible("GoldenTicketButton"));
    // The ticket button is hidden, so its handler is called directly: the handler has to refuse by
    // itself. A check for the pass being held would not do, as that is false once the season is
    // over.
    panel->OnPressGoldenTicket();
    panel->OnPressRefreshTasks();
    RunSeconds(1);
    EXPECT_FALSE(IsVisible("BuyButton")) << "a pass already bought is not sold again";

    // The refill is long due, but an ended season refills nothing: the list stays as it is, second after second.
    panel->SetTab(SeasonPassUI::TabType::Tasks);
    RunFrames(2);
    // A handle to a scene object turns false once the object is destroyed. A list built anew would
    // have a cell of the same name, so the old handle is kept and tested instead of searching
    // again.
    const auto cell = Scene::Find("Task1");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(IsVisible("GoButton1")) << "a task still leads to where it is done";
    // Long enough for the clocks to tick several times, each time with the refill overdue.
    RunSeconds(3);
    EXPECT_TRUE(cell) << "the task's cell was not destroyed and made again";
    EXPECT_TRUE(IsLit("TasksTab")) << "nor the task tab forced again";
    panel->SetTab(SeasonPassUI::TabType::Rewards);
    RunSeconds(2);
    EXPECT_TRUE(IsLit("RewardsTab")) << "the player can stay on the rewards to claim what is left";
}
