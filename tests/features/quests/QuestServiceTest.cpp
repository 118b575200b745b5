/*
 * Drives the quest service against a player's SQLite save: the tests seed catalogue and player
 * rows, start the service, fire game events at it and compare task counts, quest states and stored
 * rows. Rows added before a launch are what the start-up finds, while a quest offered afterwards
 * joins a service that is already running. A relaunch rebuilds the service from the save, so what
 * an expectation still finds after it must have been stored or worked out afresh. Refused saves
 * come from temporary SQL triggers or from RefusedCommits, and the expectations then check that
 * memory and save still agree.
 */
#include "features/quests/QuestService.h"
#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestEvent.h"
#include "data/quests/QuestPrerequisite.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserQuest.h"
#include "data/user/UserTask.h"
#include "engine/scene/SceneObject.h"
#include "features/quests/EventController.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/time/GameTime.h"
#include "net/NetworkManager.h"
#include "player/TransactionPlace.h"
#include "runtime/time/Clock.h"
#include "services/analytics/UserStatLogger.h"
#include "simulation/StaffCharacter.h"
#include "support/game/Commits.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"

namespace {

using Korrin::Services::AssetVornService;
using Korrin::Services::QoxaCharacter;
using Korrin::Services::QoxaQuest;
using Korrin::Services::QuestService;
using enum DB::TaskCode;

// Quests stays null until Launch or Relaunch builds it. A test that needs rows in the player's
// save before the service reads them can call StartPlayer, add the rows and then Relaunch.
class QuestServiceTest : public PlayerDataTest {
protected:
    // Stores a quest with wide level and day limits and nothing to unlock. The fill runs last, so
    // it can replace any of these defaults.
    Ptr<DB::Quest> AddQuestRow(int questId, const std::function<void(DB::Quest&)>& fill = {})
    {
        return Add<DB::Quest>([&](DB::Quest& quest) {
            quest.QuestId = questId;
            quest.Title = "Quest " + std::to_string(questId);
            quest.MaxVipLevel = 99;
            quest.MaxDays = 9999;
            quest.UnlockType = "none";
            if (fill)
                fill(quest);
        });
    }

    // The type is stored as the decimal text of the enum's number, and n becomes the target that
    // the count has to reach. The fill runs last here too.
    Ptr<DB::Task> AddTask(int taskId, int questId, DB::TaskCode type, int n,
                          const std::function<void(DB::Task&)>& fill = {})
    {
        return Add<DB::Task>([&](DB::Task& task) {
            task.TaskId = taskId;
            task.QuestId = questId;
            task.TaskType = std::to_string(static_cast<int>(type));
            task.VariableN = n;
            // "0" stands for no tag: a furniture tag task left with it and with no other filter
            // counts every piece in its boutique.
            task.VariableS = "0";
            if (fill)
                fill(task);
        });
    }

    /// A launch: the player's data, then the engine's two stages, then the queued additions.
    void Launch()
    {
        StartPlayer();
        Quests = New<QuestService>(Data);
        Quests->Preload();
        Quests->DoPreload2ndStage();
        RunFrames(3);
    }

    // Loses whatever was held in memory alone. Quest and task pointers taken before this call
    // belong to the previous service, so they have to be fetched again to see the new state.
    void Relaunch()
    {
        // The fixture lets go of the old service before the data beneath it is reopened.
        Quests = nullptr;
        Reopen();
        Launch();
    }

    /// The piece of that furniture in the first boutique, as the save holds it when the game launches again.
    Ptr<Korrin::Services::QoxaFurniture> PlaceAndRelaunch(int furnitureId)
    {
        // The row is written before the relaunch, so the new service already finds the piece
        // standing when it starts. The object returned pairs this earlier row with the furniture
        // definition read from the reopened data.
        const auto placed =
            Add<DB::UserFurniture>([&](auto& row) { row.FurnitureId = furnitureId, row.UserBoutiqueId = 1; });
        Relaunch();
        return New<Korrin::Services::QoxaFurniture>(nullptr, Data->GetFurniture(furnitureId), placed, false, false);
    }

    // Additions are queued, so a few frames have to pass before the quest and its tasks can be
    // looked up.
    void Offer(int questId)
    {
        Quests->AddQuest(questId);
        RunFrames(3);
    }

    // The task must be known to the service, as the result of GetTask is used without a check. A
    // test unsure of that asserts GetTask first.
    int Count(int taskId) const { return Quests->GetTask(taskId)->GetFulFill(); }
    bool IsFinished(int taskId) const { return Quests->GetTask(taskId)->IsTaskFinish(); }

    // Replaced by each Launch.
    Ptr<QuestService> Quests;
};

}

TEST_F(QuestServiceTest, UnpinningRemovesOnlyWholeEntries)
{
    StartPlayer();
    const auto config = UserConfigService::Instance();
    // Each id in the list ends with a comma. The text "12," also occurs inside "4012,", and "4012"
    // begins with "401", so a plain text search would take quests 12 and 401 for pinned and would
    // cut "4012," down to "40" when 12 is unpinned.
    config->SetString(UserConfigKey::PinnedYellowQuestList, "4012,13,");
    const auto pinned = [&] { return config->GetString(UserConfigKey::PinnedYellowQuestList); };
    // Makes a new quest object on each call, so nothing is carried from one call to the next in
    // the object itself; a pin has to be found again through the configuration.
    const auto quest = [](int id) {
        auto row = New<DB::Quest>();
        row->QuestId = id;
        return New<QoxaQuest>(New<DB::UserQuest>(), row);
    };
    quest(12)->SetIsPinnedYellow(false);
    EXPECT_EQ(pinned(), "4012,13,");
    EXPECT_FALSE(quest(401)->IsPinnedYellow());
    quest(12)->SetIsPinnedYellow(true);
    // Pinning twice must add one entry: the single unpinning below has to bring back exactly the
    // starting text.
    quest(12)->SetIsPinnedYellow(true);
    EXPECT_TRUE(quest(12)->IsPinnedYellow());
    quest(12)->SetIsPinnedYellow(false);
    EXPECT_EQ(pinned(), "4012,13,");
    quest(13)->RemovePin();
    EXPECT_EQ(pinned(), "4012,");
}

// A QoxaTask joins a task's definition with the player's row for it, and either may be null.
// TaskId() answers from the definition and GetTaskId() from the player's row, so with one half
// missing its getter gives 0 while the other still gives 7.
TEST(QoxaTaskTest, ATaskWithoutItsPlayersRowIsNeverFinishedAndOneWithoutRowsReadsNothing)
{
    using Korrin::Services::QoxaTask;
    auto definition = New<DB::Task>();
    definition->TaskId = 7;
    definition->VariableN = 3;
    definition->PrereqTaskId = 6;
    auto finished = New<DB::UserTask>();
    finished->TaskId = 7;
    finished->State = DB::UserTask::Finished;
    finished->FulfillCount = 3;

    const QoxaTask unplayed(definition, New<DB::Quest>(), nullptr);
    EXPECT_FALSE(unplayed.IsTaskFinish());
    EXPECT_EQ(unplayed.GetFulFill(), 0);
    EXPECT_EQ(unplayed.GetTaskId(), 0);
    EXPECT_EQ(unplayed.TaskId(), 7);
    EXPECT_TRUE(unplayed.HavePrereqTask());

    // The player's row says Finished with a count of 3, yet without a definition there is no
    // target to hold it against, and the task is not finished.
    const QoxaTask undefined(nullptr, New<DB::Quest>(), finished);
    EXPECT_FALSE(undefined.IsTaskFinish());
    EXPECT_EQ(undefined.TaskId(), 0);
    EXPECT_EQ(undefined.GetTaskId(), 7);
    EXPECT_EQ(undefined.GetRequireCount(), 0);
    EXPECT_EQ(undefined.TaskType(), DB::TaskCode::None);
    EXPECT_FALSE(undefined.HavePrereqTask());

    // With both halves present the same rows do make a finished task, so the refusals above come
    // from the missing half and not from the values.
    EXPECT_TRUE(QoxaTask(definition, New<DB::Quest>(), finished).IsTaskFinish());
}

TEST_F(QuestServiceTest, AQuestDoneAtItsStartFinishesAtOnceAndOpensItsFollowUp)
{
    AddQuestRow(QuestService::FirstQuestId);
    // The target is level 1, which a new player already has, so the launch alone completes the
    // quest.
    AddTask(1, QuestService::FirstQuestId, ReachLevel, 1);
    AddQuestRow(20);
    AddTask(2, 20, ReachLevel, 3);
    // Quest 20 waits for the first quest. The test never offers it, so its presence after the
    // launch shows that finishing the first one opened it.
    Add<DB::QuestPrerequisite>([](auto& row) {
        row.QuestPrerequisiteId = 1, row.QuestId = 20, row.PreType = "quest", row.PreValue = QuestService::FirstQuestId;
    });
    Launch();

    const auto first = Quests->GetQuest(QuestService::FirstQuestId);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsFinished());
    // Task 1 has left the list of its type on finishing; only the follow-up's task still listens
    // for levels.
    EXPECT_EQ(Quests->TaskTypeList(ReachLevel), std::vector<int>{2});
    EXPECT_EQ(Quests->AvailQuestIdList(), std::vector<int>{20});
    EXPECT_EQ(Quests->GetNewQuestId(), 20);
    EXPECT_EQ(Quests->DequeueFinishedQuest(), first);
    EXPECT_FALSE(Quests->HaveFinishedQuest());

    // A level sets the count rather than adding to it: reaching level 2 gives 2 of 3.
    Quests->ReachLevel(2, false);
    EXPECT_EQ(Count(2), 2);
    // Level 7 is past the target of 3, so the count stops at 3. The task is then finished, its
    // quest with it, and the list of level tasks is empty.
    Quests->ReachLevel(7, false);
    EXPECT_EQ(Count(2), 3);
    EXPECT_TRUE(Quests->GetQuest(20)->IsFinished());
    EXPECT_TRUE(Quests->TaskTypeList(ReachLevel).empty());
}

TEST_F(QuestServiceTest, AFinishedQuestIsCountedOnceAndPaidOnceAcrossLaunches)
{
    AddQuestRow(QuestService::FirstQuestId, [](auto& quest) { quest.RewardCoin = 100; });
    AddTask(1, QuestService::FirstQuestId, ReachLevel, 1);
    Launch();
    // Read while the quest is finished but not yet collected, so the reward is not in this figure.
    const int coins = Player()->UserCoin;
    EXPECT_EQ(Data->UserStatLogger()->TotalUserFinishedQuests.Get(), 1);

    // Every launch meets the same finished, unpaid quest. It must be queued again so that the
    // player can still collect it, but the statistic must not grow from 1 to 2 or 3.
    for (int launch = 0; launch < 2; ++launch) {
        Relaunch();
        EXPECT_EQ(Data->UserStatLogger()->TotalUserFinishedQuests.Get(), 1);
        EXPECT_TRUE(Quests->HaveFinishedQuest());
    }
    const auto quest = Quests->DequeueFinishedQuest();
    // Watches which tables are written along with the payment. Were the quest's state saved in a
    // commit of its own, a stop between the two could leave the coins paid and the quest still
    // collectable.
    auto paying = std::make_unique<Commits>(Data);
    Quests->RewardQuest(quest);
    EXPECT_TRUE(paying->WithThePayment().contains("user_quest")) << "marked rewarded in the payment's commit";
    paying.reset();
    // The same quest object is collected a second time; the balance must rise by 100, not by 200.
    Quests->RewardQuest(quest);
    EXPECT_EQ(Player()->UserCoin, coins + 100);

    Relaunch();
    EXPECT_TRUE(Quests->GetQuest(QuestService::FirstQuestId)->IsRewarded());
    EXPECT_FALSE(Quests->HaveFinishedQuest());
    // After the relaunch the quest is rebuilt from its row, so this refusal rests on the stored
    // state and not on what the earlier object remembered.
    Quests->RewardQuest(Quests->GetQuest(QuestService::FirstQuestId));
    EXPECT_EQ(Player()->UserCoin, coins + 100);
}

// A reward whose commit fails (the coins' write, after the gems') leaves the quest finished in memory, as the save
// has it, and pays nothing: collected again once the save succeeds, it is paid once.
TEST_F(QuestServiceTest, AQuestWhoseRewardCannotBeSavedStaysFinishedAndIsPaidOnce)
{
    AddQuestRow(QuestService::FirstQuestId, [](auto& quest) { quest.RewardGem = 5, quest.RewardCoin = 100; });
    AddTask(1, QuestService::FirstQuestId, ReachLevel, 1);
    Launch();
    const int coins = Player()->UserCoin;
    const int gems = Player()->UserGem;
    const auto quest = Quests->DequeueFinishedQuest();
    ASSERT_TRUE(quest && quest->IsFinished());

    // The trigger aborts only updates that change the coins, so a write of the gems alone gets
    // through and has to be rolled back with the rest. Being temporary, it belongs to this
    // connection, which is why it is dropped through the same one.
    Data->Connection()->Execute("create temp trigger full before update on user_data when new.user_coin <> "
                                "old.user_coin begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Quests->RewardQuest(quest), SQLite::SQLiteException);
    Data->Connection()->Execute("drop trigger full");
    EXPECT_TRUE(quest->IsFinished());
    // The gems were written before the failure, so this also shows that the balance in memory was
    // put back and not just the row.
    EXPECT_EQ(Player()->UserGem, gems);
    EXPECT_EQ(Player()->UserCoin, coins);

    // The first pass pays now that saving works, and the second finds the quest rewarded: 5 gems
    // and 100 coins in total, not 10 and 200.
    for (int collect = 0; collect < 2; ++collect)
        Quests->RewardQuest(quest);
    EXPECT_TRUE(quest->IsRewarded());
    EXPECT_EQ(Player()->UserGem, gems + 5);
    EXPECT_EQ(Player()->UserCoin, coins + 100);
    Relaunch();
    EXPECT_TRUE(Quests->GetQuest(QuestService::FirstQuestId)->IsRewarded());
    EXPECT_EQ(Player()->UserCoin, coins + 100);
}

// A quest whose finishing the save refuses stays open in play, as in the save, with nothing queued to collect; the
// next check finishes it once.
TEST_F(QuestServiceTest, AQuestWhoseFinishingCannotBeSavedStaysOpenUntilTheNextCheck)
{
    AddQuestRow(60);
    AddTask(21, 60, ReachLevel, 3);
    Launch();
    Offer(60);
    // Only the change of a quest to finished is refused. The task's own row can still be written,
    // so the failure falls between the last task and its quest.
    Data->Connection()->Execute("create temp trigger full before update on user_quest when new.state = 'finished' "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Quests->ReachLevel(3, false), SQLite::SQLiteException);
    Data->Connection()->Execute("drop trigger full");
    // The task's step had already been saved when the quest's was refused, so the two differ here:
    // the task is finished and its quest is still open.
    EXPECT_TRUE(IsFinished(21));
    EXPECT_FALSE(Quests->GetQuest(60)->IsFinished());
    EXPECT_FALSE(Quests->DequeueFinishedQuest());

    // The retry needs no new game event: the task is already finished, so checking the quest by
    // its id is enough.
    Quests->CheckQuestFinishAndAddNewQuest({60}, false);
    EXPECT_TRUE(Quests->GetQuest(60)->IsFinished());
    EXPECT_EQ(Quests->DequeueFinishedQuest(), Quests->GetQuest(60));
    // The second dequeue is empty, so the failed attempt left no extra entry behind the good one.
    EXPECT_FALSE(Quests->DequeueFinishedQuest());
}

// The check of quests finished and not yet paid: the player's level reaches its tasks and the game events hear it,
// a finished quest that the queue lacks joins it once, and what a paid quest unlocked is granted again.
TEST_F(QuestServiceTest, TheCheckOfUnpaidQuestsQueuesEachOnceAndGrantsPaidUnlocksAgain)
{
    // Records every level announced to the game's listeners, so that a missing announcement and a
    // repeated one both show.
    struct Listener : Object, IGameEvent {
        void ReachLevel(int level) override { Levels.push_back(level); }
        std::vector<int> Levels;
    };
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 1, row.FurnitureTypeId = 3; });
    AddQuestRow(20);
    AddTask(2, 20, ReachLevel, 3);
    AddQuestRow(30);
    // The unlock names furniture 1. The player's row below marks this quest as rewarded without
    // any unlock being stored, which is the gap that the check has to fill.
    AddQuestRow(40, [](auto& quest) { quest.UnlockType = "furniture", quest.UnlockId = 1; });
    StartPlayer();
    // One quest for each state the check tells apart: 20 is open with an unmet level task, 30 is
    // finished but unpaid, and 40 is already paid.
    for (const auto [quest, state] : {std::pair{20, DB::UserQuest::NewQuest}, std::pair{30, DB::UserQuest::Finished},
                                      std::pair{40, DB::UserQuest::Rewarded}})
        Add<DB::UserQuest>([&](auto& row) { row.QuestId = quest, row.State = state; });
    Relaunch();
    // The launch may queue finished quests by itself. Emptying the queue first means that what is
    // found later was put there by the check.
    while (Quests->DequeueFinishedQuest()) {
    }
    const auto listener = New<Listener>();
    EventController::Instance()->AddController(listener);
    // Set directly on the player's row, so no level event is sent. Quest 20, whose task needs
    // level 3, can learn of it only through the check.
    Player()->UserLevel = 3;
    ASSERT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Furniture, 1));

    // Quest 20 is finished by the level and quest 30 was finished before, so both are queued.
    // Quest 40 is paid and stays out of the queue, but its furniture is unlocked.
    EXPECT_TRUE(Quests->CheckQuestFinishedAndNotRewardYet(false));
    RunFrames(3);
    EXPECT_TRUE(Quests->GetQuest(20)->IsFinished());
    std::vector<int> queued;
    while (const auto quest = Quests->DequeueFinishedQuest())
        queued.push_back(quest->QuestId());
    EXPECT_EQ(queued, (std::vector<int>{20, 30}));
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Furniture, 1));
    EXPECT_EQ(listener->Levels, std::vector<int>{3});

    // The answer tells whether this call put something in the queue, not whether something is
    // waiting there. With the queue emptied the quests go in again and the answer is true; the
    // next call adds nothing and gives false, although they are still waiting.
    EXPECT_TRUE(Quests->CheckQuestFinishedAndNotRewardYet(false)) << "the queue was emptied by the popup";
    EXPECT_FALSE(Quests->CheckQuestFinishedAndNotRewardYet(false));
    EXPECT_TRUE(Quests->HaveFinishedQuest());
}

// What a quest unlocks is granted once; a wallpaper or floor tile is unlocked even before its row or its files are
// there, and only a wallpaper names its picture without its files.
TEST_F(QuestServiceTest, AQuestUnlocksItsThingOnceAndNamesItsPictureByKind)
{
    Add<DB::Wallpaper>([](auto& row) { row.WallpaperId = 5; });
    Add<DB::FloorTile>([](auto& row) { row.FloorTileId = 6, row.ThumbnailId = "6"; });
    // Ids 5 and 6 have catalogue rows, while 50, 60 and 70 have none. Wallpaper 5 gets a picture
    // path built from its id, floor tile 6 gets none although its row has a thumbnail, and
    // furniture 70 is not unlocked at all for want of a row.
    const struct {
        const char* kind;
        int id;
        UnlockTypeEnum type;
        bool unlocked;
        std::string picture;
    } cases[] = {
        {"wallpaper", 5, UnlockTypeEnum::Wallpaper, true, "Images/2x/Wallpaper/icon/5.png"},
        {"wallpaper", 50, UnlockTypeEnum::Wallpaper, true, ""},
        {"floor_tile", 6, UnlockTypeEnum::FloorTile, true, ""},
        {"floor_tile", 60, UnlockTypeEnum::FloorTile, true, ""},
        {"furniture", 70, UnlockTypeEnum::Furniture, false, ""},
    };
    // Case number at gets quest 100 + at, so floor tile 6, the third case, is quest 102. The loop
    // that checks counts the same way and has to keep the same order.
    for (int at = 0; const auto& unlock : cases)
        AddQuestRow(100 + at++, [&](auto& quest) { quest.UnlockType = unlock.kind, quest.UnlockId = unlock.id; });
    Launch();
    for (int at = 0; const auto& unlock : cases) {
        SCOPED_TRACE(std::string(unlock.kind) + " " + std::to_string(unlock.id));
        // The quest is wrapped by hand around a blank player's row, so the unlock is tried
        // directly, without the quest being offered, finished or paid.
        const auto quest = New<QoxaQuest>(New<DB::UserQuest>(), Data->GetQuest(100 + at++));
        EXPECT_EQ(Quests->UnlockQuestReward(quest), unlock.picture);
        EXPECT_EQ(Data->HasUserUnlockItem(unlock.type, unlock.id), unlock.unlocked);
        EXPECT_EQ(Quests->UnlockQuestReward(quest), unlock.picture) << "a second grant changes nothing";
    }
}

TEST_F(QuestServiceTest, TimedQuestsRunOnTheWallClockAndExpire)
{
    // The duration is in hours. Quest 30 takes its two hours from this event, while quest 31
    // carries one hour of its own.
    Add<DB::QuestEvent>([](auto& event) { event.QuestEventId = 7, event.Duration = 2; });
    AddQuestRow(30, [](auto& quest) { quest.QuestEventId = 7; });
    // Level 50 stays out of reach throughout, so these quests can end only by running out of time.
    AddTask(3, 30, ReachLevel, 50);
    AddQuestRow(31, [](auto& quest) { quest.Duration = 1; });
    AddTask(4, 31, ReachLevel, 50);
    Launch();
    // A launch, then a return after an hour away.
    Vessa::GameTime::Calculate(0, Clock::UtcNow(), Clock::UtcNow());
    Vessa::GameTime::Calculate(Vessa::GameTime::CurrentGameTime(), Clock::UtcNow() - TimeSpan::FromHours(1),
                               Clock::UtcNow());
    // Without paused time on the books, an end time taken from the game's own time could agree
    // with the wall clock by chance and the check below would prove little.
    ASSERT_GT(Vessa::GameTime::TotalPausedGameTimeWithinSession(), 0);
    Offer(30);
    Offer(31);

    // The event's window starts now, whatever time this run spent paused.
    const auto event = Quests->GetQuest(30);
    const double eventHours = (event->UserQuest->EndTime.Get() - QuestService::WallClock()).TotalHours();
    // The tolerance of 0.01 hours is 36 seconds, which covers the time the test itself takes but
    // not the hour spent away.
    EXPECT_NEAR(eventHours, 2, 0.01);
    EXPECT_TRUE(Quests->IsQuestEventAvaliable(7));
    EXPECT_TRUE(Quests->HasTimeLimitQuestUnderOneDay());

    // After 90 minutes the one-hour quest is over and the two-hour event has about 30 minutes
    // left. The end times are read back from the save, so time spent between launches counts.
    Clock::Advance(TimeSpan::FromMinutes(90));
    Relaunch();
    EXPECT_TRUE(Quests->GetQuest(31)->IsOutdated());
    EXPECT_FALSE(Quests->GetQuest(30)->IsOutdated());
    EXPECT_EQ(Quests->AvailQuestIdList(), std::vector<int>{30});
    // Now 150 minutes in all, past the event's two hours.
    Clock::Advance(TimeSpan::FromMinutes(60));
    Relaunch();
    EXPECT_TRUE(Quests->GetQuest(30)->IsOutdated());
    EXPECT_TRUE(Quests->AvailQuestIdList().empty());
}

TEST_F(QuestServiceTest, AGiveTaskPaysOnceAndRefusesWhatThePlayerCannotAfford)
{
    AddQuestRow(40);
    // VariableN is the amount to give and VariableY chooses what is given: with 1 it is coins, as
    // the balance at the end shows.
    AddTask(5, 40, Give, 50, [](auto& task) { task.VariableY = 1; });
    AddTask(6, 40, Give, 5000, [](auto& task) { task.VariableY = 2; });
    AddTask(7, 40, Give, 1, [](auto& task) { task.VariableY = 3; });
    Launch();
    // Earns the difference, so the purse holds exactly 100 coins whatever a new player starts
    // with.
    Data->EarnCoin(100 - Player()->UserCoin, TransactionPlace::QUEST);
    Offer(40);

    std::vector<bool> answers;
    const auto note = [&](bool paid) { answers.push_back(paid); };
    const auto give = Quests->GetTask(5);
    // The task has to be marked as given in the same commit that takes the coins; otherwise a stop
    // between the two could charge the player again for it.
    auto giving = std::make_unique<Commits>(Data);
    Quests->Give(give, note);
    EXPECT_TRUE(giving->WithThePayment().contains("user_task")) << "given with the payment's commit";
    giving.reset();
    Quests->Give(give, note);
    Quests->Give(Quests->GetTask(6), note);
    Quests->Give(Quests->GetTask(7), note);
    // Four calls bring three answers, so one of them ends without calling back. A caller therefore
    // cannot count on an answer to every call.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
    // Of the 100 coins 50 are left: task 5 was paid for once although it was given twice.
    EXPECT_EQ(Player()->UserCoin, 50);
    EXPECT_TRUE(give->IsTaskFinish());
    // Tasks 6 and 7 were refused, so the quest still has unfinished tasks.
    EXPECT_FALSE(Quests->GetQuest(40)->IsFinished());
}

TEST_F(QuestServiceTest, ProductEventsAdvanceOnlyTheTasksTheyMatch)
{
    // The two products differ in both brand and category: the dress has brand 4 and category 2,
    // the shoe brand 5 and category 3. A filter on either can therefore match one of them without
    // the other.
    Add<DB::Item>([](auto& item) { item.ItemId = 11, item.CategoryId = 2, item.BrandId = 4; });
    Add<DB::Item>([](auto& item) { item.ItemId = 12, item.CategoryId = 3, item.BrandId = 5; });
    const auto dress =
        Add<DB::Product>([](auto& product) { product.ProductId = 1, product.BrandId = 4, product.ItemId = 11; });
    const auto shoe =
        Add<DB::Product>([](auto& product) { product.ProductId = 2, product.BrandId = 5, product.ItemId = 12; });
    AddQuestRow(50);
    // For orders VariableY is a brand. The target of 9 lies above every count reached here, so no
    // count is cut off.
    AddTask(10, 50, OrderProduct, 9, [](auto& task) { task.VariableY = 4; });
    AddTask(11, 50, StockProductBrand, 9);
    // With VariableZ at 1 repeats are not counted again: the dress stocked three times and the
    // shoe once give 2, where task 11 without it gives 4.
    AddTask(12, 50, StockProductBrand, 9, [](auto& task) { task.VariableZ = 1; });
    // For the category tasks VariableY is the category, which the product takes from its item: the
    // one shoe gives 1 here, and the three dresses give 3 in task 14.
    AddTask(13, 50, StockProductCategory, 9, [](auto& task) { task.VariableY = 3; });
    AddTask(14, 50, DesignProductCategory, 9, [](auto& task) { task.VariableY = 2; });
    // This quest belongs to boutique 2, and none of the stocking below counts towards it, although
    // its task has no filter of its own.
    AddQuestRow(51, [](auto& quest) { quest.BoutiqueId = 2; });
    AddTask(15, 51, StockProductBrand, 9);
    Launch();
    Offer(50);
    Offer(51);

    for (const auto& product : {dress, shoe, dress, dress}) {
        Quests->OrderProduct(product);
        Quests->StockProduct(product, 1);
        Quests->DesignProduct(product);
    }
    EXPECT_EQ(Count(10), 3);
    EXPECT_EQ(Count(11), 4);
    EXPECT_EQ(Count(12), 2);
    EXPECT_EQ(Count(13), 1);
    EXPECT_EQ(Count(14), 3);
    EXPECT_EQ(Count(15), 0);
}

// A step of a task that the save refuses leaves its count, and its being finished, as the save holds them; the next
// stocking steps it once.
TEST_F(QuestServiceTest, AStepThatCannotBeSavedLeavesTheTaskAsTheSaveHoldsIt)
{
    Add<DB::Item>([](auto& item) { item.ItemId = 11, item.CategoryId = 2, item.BrandId = 4; });
    const auto dress =
        Add<DB::Product>([](auto& product) { product.ProductId = 1, product.BrandId = 4, product.ItemId = 11; });
    AddQuestRow(50);
    // With a target of 2, the second stocking, the one refused below, is the step that would
    // finish the task.
    AddTask(11, 50, StockProductBrand, 2);
    Launch();
    Offer(50);
    Quests->StockProduct(dress, 1);
    ASSERT_EQ(Count(11), 1);
    {
        // Commits that touch user_task are refused for as long as this object lives. The braces
        // end that before the stocking is tried again.
        const RefusedCommits refused(Data, {"user_task"});
        EXPECT_THROW(Quests->StockProduct(dress, 1), SQLite::SQLiteException);
        EXPECT_EQ(refused.Refused(), 1);
    }
    // Reads the column by SQL, so the stored number is compared with the one in memory and not
    // with a copy of it.
    const auto saved = [&] {
        return Data->Connection()->ExecuteScalar<int>("select fulfill_count from user_task where task_id = 11");
    };
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(Count(11), 1);
    EXPECT_FALSE(IsFinished(11));
    EXPECT_FALSE(Quests->GetQuest(50)->IsFinished());

    // The count goes from 1 to 2. Had the refused step left a trace in memory, the task would have
    // been finished already or the two numbers would differ.
    Quests->StockProduct(dress, 1);
    EXPECT_EQ(Count(11), 2);
    EXPECT_TRUE(IsFinished(11));
    EXPECT_EQ(saved(), 2);
}

// So too for a level reached, whose step sets the count, and for a text read to its end from the panel.
TEST_F(QuestServiceTest, ALevelOrATextWhoseStepCannotBeSavedLeavesTheTaskAsTheSaveHoldsIt)
{
    AddQuestRow(60);
    AddTask(21, 60, ReachLevel, 9);
    AddTask(22, 60, Text, 1);
    Launch();
    Offer(60);
    // A level task starts from the level the player already has. It must be below 5, or reaching 5
    // would change nothing and there would be no write to refuse.
    const int level = Count(21);
    ASSERT_LT(level, 5);
    {
        const RefusedCommits refused(Data, {"user_task"});
        EXPECT_THROW(Quests->ReachLevel(5, false), SQLite::SQLiteException);
        EXPECT_THROW(Quests->ShowText(Quests->GetTask(22)), SQLite::SQLiteException);
        // One refusal for each call, so both steps did reach the save and failed there.
        EXPECT_EQ(refused.Refused(), 2);
    }
    EXPECT_EQ(Count(21), level);
    EXPECT_FALSE(IsFinished(22));

    Quests->ReachLevel(5, false);
    EXPECT_TRUE(Quests->ShowText(Quests->GetTask(22)));
    EXPECT_EQ(Count(21), 5);
    EXPECT_TRUE(IsFinished(22));
    EXPECT_EQ(Data->Connection()->ExecuteScalar<int>("select fulfill_count from user_task where task_id = 21"), 5);
}

TEST_F(QuestServiceTest, FurnitureTasksStartFromWhatStandsInTheBoutique)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 1, row.ManufacturerId = 5, row.FurnitureTypeId = 3; });
    Add<DB::Furniture>(
        [](auto& row) { row.FurnitureId = 2, row.ManufacturerId = 5, row.DealId = 7, row.FurnitureTypeId = 3; });
    AddQuestRow(60);
    // Both a manufacturer and a deal: only the piece with both counts.
    AddTask(20, 60, PlaceFurnitureTag, 2, [](auto& task) { task.VariableZ = 5, task.VariableD = 7; });
    // VariableY is the furniture type: all three pieces are of type 3, which meets the target.
    AddTask(21, 60, PlaceFurnitureType, 3, [](auto& task) { task.VariableY = 3; });
    // VariableZ at 1 counts different furniture instead of pieces. Furniture 1 stands twice and
    // furniture 2 once, which gives 2.
    AddTask(22, 60, PlaceFurnitureType, 3, [](auto& task) { task.VariableY = 3, task.VariableZ = 1; });
    // Floor tiles are counted once their service exists; the start-up must not wait for it.
    AddTask(23, 60, PlaceFurnitureType, 3, [](auto& task) { task.VariableY = 9; });
    StartPlayer();
    for (const int furniture : {1, 1, 2}) {
        Add<DB::UserFurniture>([&](auto& row) { row.FurnitureId = furniture, row.UserBoutiqueId = 1; });
    }
    // The quest is already running in the save but its tasks have no rows yet, so the launch has
    // to measure each one from the pieces standing there.
    Add<DB::UserQuest>([](auto& row) { row.QuestId = 60, row.State = DB::UserQuest::NewQuest; });
    Relaunch();

    EXPECT_EQ(Count(20), 1);
    EXPECT_EQ(Count(21), 3);
    EXPECT_TRUE(IsFinished(21));
    EXPECT_EQ(Count(22), 2);
    EXPECT_EQ(Count(23), 0);
    // Task 21 is finished but the others fall short, so the quest stays open.
    EXPECT_EQ(Quests->AvailQuestIdList(), std::vector<int>{60});
}

// The player's row of a boutique is numbered in the order bought; a piece names its boutique by the boutique's id.
TEST_F(QuestServiceTest, FurnitureTasksFindTheirBoutiqueByItsOwnId)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 1, row.FurnitureTypeId = 3; });
    AddQuestRow(61, [](auto& quest) { quest.BoutiqueId = 3; });
    AddTask(24, 61, PlaceFurnitureType, 5, [](auto& task) { task.VariableY = 3; });
    // VariableX names one piece of furniture by its id, here the one that all the pieces share, so
    // the boutique is the only thing left to tell them apart.
    AddTask(25, 61, PlaceFurnitureType, 5, [](auto& task) { task.VariableX = 1; });
    // No filter at all: the pieces standing in the boutique.
    AddTask(26, 61, PlaceFurnitureTag, 5);
    StartPlayer();
    const auto owned = Add<DB::UserBoutique>([](auto& row) { row.BoutiqueId = 3; });
    // If the row's number happened to be 3 as well, looking the boutique up by the wrong number
    // would still give the right counts and the test would show nothing.
    ASSERT_NE(owned->UserBoutiqueId, 3);
    for (const int boutique : {3, 3, 1}) {
        // Despite its name, the piece's UserBoutiqueId holds the id of the boutique and not the
        // number of the player's row for it.
        Add<DB::UserFurniture>([&](auto& row) { row.FurnitureId = 1, row.UserBoutiqueId = boutique; });
    }
    Add<DB::UserQuest>([](auto& row) { row.QuestId = 61, row.State = DB::UserQuest::NewQuest; });
    Relaunch();

    // Two of the three pieces stand in boutique 3. Each kind of filter, and the lack of one, must
    // leave out the piece in boutique 1.
    for (const int task : {24, 25, 26})
        EXPECT_EQ(Count(task), 2) << "task " << task;
}

/// In the game, whose furniture service counts the pieces for the season pass and the decorate screen too.
class QuestFurnitureCountTest : public QuestServiceTest, public GameControllerTest {};

TEST_F(QuestFurnitureCountTest, ATagTaskCountsTheColourEachPieceShowsInTheBoutiqueOnShow)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 1, row.FurnitureTypeId = 3; });
    const int first =
        Add<DB::FurnitureColor>([](auto& colour) { colour.FurnitureId = 1, colour.ColorTagId1 = 3; })->FurnitureColorId;
    const int pink =
        Add<DB::FurnitureColor>([](auto& colour) { colour.FurnitureId = 1, colour.ColorTagId1 = 7; })->FurnitureColorId;
    AddQuestRow(67);
    // The tag "c7" asks for colour tag 7, which the furniture's second colour carries and its
    // first does not.
    AddTask(35, 67, PlaceFurnitureTag, 3, [](auto& task) { task.VariableS = "c7"; });
    StartPlayer();
    // Two pieces show colour 7 here, one shows the furniture's first colour, and one of colour 7 stands elsewhere.
    for (const auto& [colour, boutique] :
         std::vector<std::pair<int, int>>{{pink, 1}, {pink, 1}, {first, 1}, {pink, 2}}) {
        Add<DB::UserFurniture>(
            [&](auto& row) { row.FurnitureId = 1, row.FurnitureColorId = colour, row.UserBoutiqueId = boutique; });
    }
    Relaunch();
    // The game and its furniture service have to be in place before the quest is offered, as the
    // task's first count is taken then. The boutique on show is number 1.
    StartGameController(Data, [this](GameController& game) {
        game.FurnitureService = New<Korrin::Services::FurnitureService>(Data);
        game.CurrentBoutiqueId = 1;
    });
    Offer(67);
    // Three pieces stand in boutique 1 and three show colour 7, but only two do both. Judging by
    // the furniture's list of colours, or passing over the boutique, would give 3.
    EXPECT_EQ(Count(35), 2);
}

TEST_F(QuestServiceTest, PlacingFurnitureLeavesWallpaperAndFloorTasksToTheirOwnCounts)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 1, row.ManufacturerId = 5, row.FurnitureTypeId = 3; });
    AddQuestRow(65);
    AddTask(30, 65, PlaceFurnitureTag, 4, [](auto& task) { task.VariableY = 10; });
    // VariableX equals the id of the furniture placed below, so matching by id alone would step
    // this floor task; its VariableY of 9 has to keep it out.
    AddTask(31, 65, PlaceFurnitureType, 4, [](auto& task) { task.VariableX = 1, task.VariableY = 9; });
    AddTask(32, 65, PlaceFurnitureType, 4, [](auto& task) { task.VariableY = 3; });
    Add<DB::UserQuest>([](auto& row) { row.QuestId = 65, row.State = DB::UserQuest::NewQuest; });
    // Both tasks start at 2 so that a change either way shows: a recount of furniture would reset
    // them, and a step would make them 3.
    for (const int task : {30, 31}) {
        Add<DB::UserTask>(
            [&](auto& row) { row.TaskId = task, row.State = DB::UserTask::Started, row.FulfillCount = 2; });
    }
    Launch();
    const auto piece = PlaceAndRelaunch(1);
    Quests->UpdatePlaceFurniture(piece);
    EXPECT_EQ(Count(30), 2);
    EXPECT_EQ(Count(31), 2);
    // The count is the number of pieces standing. One piece gives 1, even though both the relaunch
    // and the event come after it was placed.
    EXPECT_EQ(Count(32), 1);
}

TEST_F(QuestServiceTest, ATaskFinishedBeforeLoadLeavesItsListWhenMeasuredAgain)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 1, row.FurnitureTypeId = 3; });
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 2, row.FurnitureTypeId = 5; });
    AddQuestRow(66);
    AddTask(33, 66, PlaceFurnitureType, 1, [](auto& task) { task.VariableY = 3; });
    // Level 99 is not reached, which keeps the quest running while its other task is finished.
    AddTask(34, 66, ReachLevel, 99);
    Add<DB::UserQuest>([](auto& row) { row.QuestId = 66, row.State = DB::UserQuest::NewQuest; });
    Add<DB::UserTask>([](auto& row) { row.TaskId = 33, row.State = DB::UserTask::Finished, row.FulfillCount = 1; });
    Add<DB::UserTask>([](auto& row) { row.TaskId = 34, row.State = DB::UserTask::Started; });
    Launch();
    const auto piece = PlaceAndRelaunch(1);

    // Measuring the task that the save already holds as finished takes it off the list of its
    // type.
    Quests->UpdatePlaceFurniture(piece);
    EXPECT_TRUE(IsFinished(33));
    // Out of its list, the finished task is not reopened when the piece goes.
    for (const auto& row : Data->UserFurnitureList()) {
        row->FurnitureId = 2;
        row->Furniture = nullptr;
    }
    Quests->UpdatePlaceFurniture(piece);
    EXPECT_TRUE(IsFinished(33));
    EXPECT_EQ(Count(33), 1);
}

// An assist passes over the tasks whose count has reached their target, and only those: one that the save holds
// finished short of its target steps on, and leaves the list of its type.
TEST_F(QuestServiceTest, AnAssistStepsEveryTaskShortOfItsTargetFinishedOrNot)
{
    Add<DB::Character>([](auto& row) { row.CharacterId = 7; });
    AddQuestRow(80);
    AddTask(41, 80, AssistShopper, 2);
    AddTask(42, 80, AssistShopper, 1);
    AddTask(43, 80, ReachLevel, 99);
    StartPlayer();
    const auto staffRow = Add<DB::UserCharacter>([](auto& row) { row.CharacterId = 7; });
    Add<DB::UserQuest>([](auto& row) { row.QuestId = 80, row.State = DB::UserQuest::Started; });
    // State and count disagree on purpose: task 41 is marked finished at 0 of 2, and task 42 is
    // only started at 1 of 1. This shows whether the assist goes by the state or by the count.
    Add<DB::UserTask>([](auto& row) { row.TaskId = 41, row.State = DB::UserTask::Finished, row.FulfillCount = 0; });
    Add<DB::UserTask>([](auto& row) { row.TaskId = 42, row.State = DB::UserTask::Started, row.FulfillCount = 1; });
    Relaunch();
    const auto staff = New<Korrin::Services::StaffCharacter>(staffRow, nullptr, Handle<AssetVornService>{}, Data,
                                                             QoxaCharacter::Quality::DRESSUP);
    const auto shopper = New<QoxaCharacter>(QoxaCharacter::CharacterType::Customer, nullptr, Data->GetCharacter(7),
                                            Handle<AssetVornService>{}, QoxaCharacter::Quality::DRESSUP);

    Quests->AssistShopper(staff, shopper);
    // It goes by the count: 0 is short of 2, so the task steps although it is marked finished.
    EXPECT_EQ(Count(41), 1);
    EXPECT_EQ(Count(42), 1) << "its count had reached its target";
    // Task 41 was stepped and, being finished, taken off the list. Task 42 was passed over before
    // that could happen, so it stays listed with its count full.
    EXPECT_EQ(Quests->TaskTypeList(AssistShopper), std::vector<int>{42});
}

TEST_F(QuestServiceTest, ACleanUpStepsEveryTaskShortOfItsTargetFinishedOrNot)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 1, row.FurnitureTypeId = 3; });
    AddQuestRow(81);
    AddTask(44, 81, CleanUp, 2);
    AddTask(45, 81, CleanUp, 1);
    AddTask(46, 81, ReachLevel, 99);
    StartPlayer();
    Add<DB::UserQuest>([](auto& row) { row.QuestId = 81, row.State = DB::UserQuest::Started; });
    // The same opposed pair as for the assists: finished at 0 of 2, and started at 1 of 1.
    Add<DB::UserTask>([](auto& row) { row.TaskId = 44, row.State = DB::UserTask::Finished, row.FulfillCount = 0; });
    Add<DB::UserTask>([](auto& row) { row.TaskId = 45, row.State = DB::UserTask::Started, row.FulfillCount = 1; });
    // Also reloads the service, which is how the player's rows added above come into play.
    const auto piece = PlaceAndRelaunch(1);

    Quests->CleanUpFurniture(piece);
    EXPECT_EQ(Count(44), 1);
    EXPECT_EQ(Count(45), 1) << "its count had reached its target";
    // The task that was passed over keeps its place here as well, while the one that stepped
    // leaves the list.
    EXPECT_EQ(Quests->TaskTypeList(CleanUp), std::vector<int>{45});
}

TEST_F(QuestServiceTest, ARemovedQuestLeavesNoRowsAndIsPassedOver)
{
    AddQuestRow(75);
    AddTask(40, 75, ReachLevel, 9);
    Launch();
    Offer(75);
    Quests->RemoveQuestFromDB(75);
    EXPECT_FALSE(Quests->GetQuest(75));
    EXPECT_TRUE(Quests->ActiveQuests().empty());
    // From here to the second removal, each call works over quests or tasks among which 75 used to
    // be. They have to pass over it, and removing it again has to do nothing.
    Quests->RefreshNewQuestIndicator();
    EXPECT_FALSE(Quests->ShowNewQuestIndicator.Get());
    Quests->ReachLevel(3, false);
    Quests->RemoveQuestFromDB(75);

    Relaunch();
    EXPECT_FALSE(Quests->GetQuest(75));
    // The task's row has to go with the quest, or the player's data would keep progress for a
    // quest no longer held.
    EXPECT_TRUE(Data->Table<DB::UserTask>().Where(&DB::UserTask::TaskId, 40).ToList().empty());
}

// A removal that the save refuses leaves the quest and its tasks in play, as the save still holds them, rather than
// gone until the next start and back then, or back without the tasks deleted before the failure.
TEST_F(QuestServiceTest, AQuestWhoseRemovalIsNotSavedStaysWithItsTasks)
{
    AddQuestRow(75);
    AddTask(40, 75, ReachLevel, 9);
    Launch();
    Offer(75);
    {
        // Only the write to the quest's own table is refused, so the tasks' deletion must not take
        // effect without it.
        const RefusedCommits refused(Data, {"user_quest"});
        EXPECT_THROW(Quests->RemoveQuestFromDB(75), SQLite::SQLiteException);
        EXPECT_EQ(refused.Refused(), 1);
    }
    EXPECT_TRUE(Quests->GetQuest(75));
    EXPECT_TRUE(Quests->GetTask(40));
    EXPECT_EQ(Quests->ActiveQuests().size(), 1u);

    Relaunch();
    EXPECT_TRUE(Quests->GetQuest(75));
    // Read after the relaunch, so the task's row itself survived and was not merely kept in
    // memory.
    EXPECT_EQ(Data->Table<DB::UserTask>().Where(&DB::UserTask::TaskId, 40).ToList().size(), 1u);
    // With the refusal over, the same removal goes through, so the failed attempt left nothing
    // that blocks it.
    Quests->RemoveQuestFromDB(75);
    EXPECT_FALSE(Quests->GetQuest(75));
}

TEST_F(QuestServiceTest, EachEventAdvancesItsOwnTaskTypeAndNoOther)
{
    Add<DB::Item>([](auto& item) { item.ItemId = 11, item.CategoryId = 2, item.BrandId = 4; });
    const auto dress =
        Add<DB::Product>([](auto& product) { product.ProductId = 1, product.BrandId = 4, product.ItemId = 11; });
    // Pairs a task with the one event that should advance it. Fill sets the filters the task
    // needs, and the index in the list ties the two together.
    struct Case {
        DB::TaskCode Type;
        std::function<void(DB::Task&)> Fill;
        std::function<void(QuestService&)> Event;
    };
    const auto none = [](DB::Task&) {};
    const std::vector<Case> cases{
        {OrderProduct, none, [&](QuestService& quests) { quests.OrderProduct(dress); }},
        {DesignProductBrand, none, [&](QuestService& quests) { quests.DesignProduct(dress); }},
        {StockProductBrand, none, [&](QuestService& quests) { quests.StockProduct(dress, 1); }},
        {UnlockBoutique, [](DB::Task& task) { task.VariableX = 3; },
         [](QuestService& quests) { quests.UnlockBoutique(3); }},
        {ExpandBoutique, none, [](QuestService& quests) { quests.ExpandBoutique(6); }},
        {ReachLevel, none, [](QuestService& quests) { quests.ReachLevel(7, false); }},
        {BeatDailySalesRecord, none, [](QuestService& quests) { quests.BestSalesRecord(); }},
        {Snapshot, [](DB::Task& task) { task.VariableY = 2; },
         [](QuestService& quests) { quests.TakeSnapshotStaff(1); }},
        {Snapshot, [](DB::Task& task) { task.VariableY = 1; },
         [](QuestService& quests) { quests.TakeSnapshotBoutique(1); }},
    };
    AddQuestRow(60);
    // The target of 50 is beyond what these events reach, so no task finishes and drops out before
    // its turn.
    for (std::size_t index = 0; index < cases.size(); ++index)
        AddTask(600 + static_cast<int>(index), 60, cases[index].Type, 50, cases[index].Fill);
    Launch();
    Offer(60);

    // Count and finished flag are compared together, so a change in either one is noticed.
    const auto state = [&](std::size_t index) {
        const int id = 600 + static_cast<int>(index);
        return std::pair{Count(id), IsFinished(id)};
    };
    // Fires each event once and compares every task with its state just before, so what earlier
    // events did does not matter. A task must change exactly when its index is that of the event;
    // with nine cases that makes 81 checks.
    for (std::size_t event = 0; event < cases.size(); ++event) {
        std::vector<std::pair<int, bool>> before;
        for (std::size_t index = 0; index < cases.size(); ++index)
            before.push_back(state(index));
        cases[event].Event(*Quests);
        for (std::size_t index = 0; index < cases.size(); ++index)
            EXPECT_EQ(state(index) != before[index], index == event)
                << "event of case " << event << ", task of type " << static_cast<int>(cases[index].Type);
    }
}

TEST_F(QuestServiceTest, ANewFloorTaskOfARunningQuestStartsAtZeroBeforeTheFloorsExist)
{
    AddQuestRow(70);
    AddTask(700, 70, ReachLevel, 50);
    Launch();
    Offer(70);
    // Newer game data gives the running quest a floor task, which has no player row yet.
    AddTask(701, 70, PlaceFurnitureType, 3, [](auto& task) { task.VariableY = 9; });
    SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    // With the tick off the controller merely exists, which is enough for the service to find a
    // game that has no floor service yet.
    game->EnableGameTick(false);
    // This is the situation under test: the game is there but its floor service is still null when
    // the quests load.
    ASSERT_FALSE(game->FloorTileService);
    Relaunch();
    // The launch has to create the missing task for a quest that is already running, and start it
    // at 0 rather than ask the floor service for a count.
    ASSERT_TRUE(Quests->GetTask(701));
    EXPECT_EQ(Count(701), 0);
    EXPECT_FALSE(IsFinished(701));
}

TEST_F(QuestServiceTest, FakeRowsForTryingThingsOutAreMadeInMemoryAndNeverStored)
{
    Launch();
    const auto quest = QuestService::CreateFakeQuest(990, "Try it");
    EXPECT_EQ(quest->QuestId, 990);
    EXPECT_EQ(quest->Title, "Try it");
    EXPECT_EQ(quest->RequiredLevel, 1);
    EXPECT_EQ(quest->UnlockType, "none");
    // After the description and the type's code come, in order, VariableC, D, X, Y, S, N and Z.
    // The type is passed as text, and "37" reads back as OrderProduct.
    const auto task = QuestService::CreateFakeTask(990, 9901, "Order 2 skirts", "37", 1, 2, 7, 3, "f9", 2, 4);
    EXPECT_EQ(task->Type(), DB::TaskCode::OrderProduct);
    EXPECT_EQ(task->Description, "Order 2 skirts");
    EXPECT_EQ((std::vector{task->QuestId, task->TaskId, task->VariableC, task->VariableD, task->VariableX,
                           task->VariableY, task->VariableN, task->VariableZ}),
              (std::vector{990, 9901, 1, 2, 7, 3, 2, 4}));
    EXPECT_EQ(task->VariableS, "f9");
    EXPECT_FALSE(Quests->GetQuest(990)) << "the service never heard of it";
    // The catalogue table is checked as well as the service, so neither the player's quests nor
    // the stored definitions gained a row.
    EXPECT_TRUE(Data->Table<DB::Quest>().Where(&DB::Quest::QuestId, 990).ToList().empty());
}
