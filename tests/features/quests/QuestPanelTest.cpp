/*
 * Drives the quest panel from the player's data to what stands on the screen: rows of quests and
 * tasks go into the database, a QuestService takes the quests on, and the panel is shown, tapped
 * and read back through its view models and the scene. QuestPanelTest supplies three basic quests,
 * and the fixtures derived from it add rows through AddMoreQuests before the player starts. Tests
 * that need further rows of their own add them, then call Reopen, StartPlayer and StartQuests in
 * that order. Go buttons are checked by listening for the ChangeStateMessage they send.
 */
#include "controller/GameController.h"
#include "data/UnlockType.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Quest.h"
#include "data/quests/Slide.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserQuest.h"
#include "data/user/UserSpecialDeal.h"
#include "engine/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/quests/TaskElementView.h"
#include "features/quests/TaskIcon.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "features/quests/tutorials/QuestPanelTutorial.h"
#include "features/store/SpecialDealService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/StoragePath.h"
#include "kits/binding/Messenger.h"
#include "kits/widgets/RectTransform.h"
#include "net/NetworkManager.h"
#include "player/TransactionPlace.h"
#include "runtime/Collections.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"
#include "simulation/CharacterService.h"
#include "support/game/Commits.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/ChangeStateMessage.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"

#include <filesystem>
#include <fmt/format.h>
#include <optional>

namespace {

using Korrin::Services::QuestService;
using enum DB::TaskCode;

// Joins the screen, player data and game controller fixtures. SetUp leaves quest 70 running with
// three tasks, quest 80 running against the clock, and quest 90 finished as soon as it is taken
// on. No GameController is made here; a test that needs one calls StartGame or builds its own.
class QuestPanelTest : public ScreenTest, public PlayerDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        AddQuest(70, "Fashion Starts Here", "Dress your first shopper and fill a rack.", [](DB::Quest& quest) {
            quest.RewardCoin = 150, quest.RewardXp = 40, quest.Hashtags = "#firstday #style";
        });
        // For a Give task VariableY tells what is given: 1 stands for coins here, while a later
        // test uses 2 for gems. Tests rely on the order of these three tasks, since they reach the
        // rows by index.
        AddTask(71, 70, Give, 50, "Give 50 coins to the tailor", [](auto& task) { task.VariableY = 1; });
        AddTask(72, 70, ReachLevel, 3, "Reach level 3", [](auto& task) { task.SkipCostGem = 4; });
        // Task 71 is the prerequisite, so this row stays locked until the 50 coins are given. That
        // makes it the third row, TaskList[2], in the first test.
        AddTask(73, 70, StockProductBrand, 2, "Stock two dresses", [](auto& task) { task.PrereqTaskId = 71; });
        // Duration counts hours: the countdown test reads 4h59m shortly after the quest is taken
        // on. It is the sole timed quest of the basic three.
        AddQuest(80, "Ready, Set, Sell", "Order your first dresses.",
                 [](DB::Quest& quest) { quest.RewardGem = 2, quest.Duration = 5; });
        AddTask(81, 80, OrderProduct, 1, "Order a dress");
        AddQuest(90, "A Warm Welcome", "Say hello to the neighbours.");
        // A new player is already at level 1, so this task is done when the quest is taken on.
        // Quest 90 therefore stands among the completed quests from the start.
        AddTask(91, 90, ReachLevel, 1, "Open the boutique");
        std::vector<int> started{70, 80, 90};
        // Runs before the player and the service start, so that the rows a derived fixture adds
        // are there when the service loads them. Ids pushed into the list are taken on together
        // with the basic three; rows may also be added without pushing an id.
        AddMoreQuests(started);
        StartPlayer();
        // Brings the purse to exactly 200 whatever the player starts with, so that giving 50 must
        // leave 150.
        Data->EarnCoin(200 - Player()->UserCoin, TransactionPlace::QUEST);
        StartQuests(started);
        ShowBackdrop();
    }

    /// Further quests for a test, added to those taken on.
    virtual void AddMoreQuests(std::vector<int>&) {}

    /// A quest service over the player's data, registered and given to the game when there is one, with these quests
    /// taken on; the frames that follow let the screens hear of them.
    void StartQuests(const std::vector<int>& questIds, const Handle<GameController>& game = {})
    {
        // A new service replaces the one before it, which is why tests call this again after
        // Reopen. The game is given the service before the quests are taken on, so that it already
        // has it when they arrive.
        Quests = New<QuestService>(Data);
        Quests->Preload();
        if (game)
            game->SetQuestService(Quests);
        ServiceContainer::Register<QuestService>(Quests);
        for (const int id : questIds)
            Quests->AddQuest(id);
        // The lists are filled by what the service announces, and that takes frames to get
        // through. A test that showed the panel without them could find it without its quests.
        RunFrames(3);
    }

    // Writes a quest with limits wide enough for the test player and with nothing to unlock. The
    // fill function runs last, so it can override these defaults as well as add rewards, a
    // duration or a boutique.
    void AddQuest(int id, const char* title, const char* description, const std::function<void(DB::Quest&)>& fill = {})
    {
        Add<DB::Quest>([&](DB::Quest& quest) {
            quest.QuestId = id, quest.Title = title, quest.Description = description;
            quest.MaxVipLevel = 99, quest.MaxDays = 9999, quest.UnlockType = "none";
            if (fill)
                fill(quest);
        });
    }

    // The task's type is stored as the number of its code in text form, and n becomes VariableN,
    // the count the task asks for. As with AddQuest, fill runs after the defaults, so a test can
    // replace VariableS, which starts as "0".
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

    /// The game controller over the player's data in boutique 1, with the player's own staff member at hand.
    Handle<GameController> StartGame()
    {
        // The boutique is chosen before its staff is loaded, and the staff must be there for the
        // dress-up tasks to find a character. The quest service is not set here: pass the returned
        // game to StartQuests for that.
        StartGameController(Data, [](GameController& game) {
            game.CurrentBoutiqueId = 1;
            game.CharacterService->LoadStaffByBoutiqueId(1);
            game.MysteryService = New<Korrin::Services::MysteryService>();
        });
        return Game;
    }

    Ptr<QuestService> Quests;
};

}

// Follows one visit from the list to a quest's tasks, through giving the coins, back to the list,
// on to the completed quests and out. The later steps depend on the earlier ones: the third task
// opens and the card reads "1 of 3" because the give task was done.
TEST_F(QuestPanelTest, ListsTheRunningQuestsAndActsOnTheirTasks)
{
    bool reported = false;
    const auto panel = Show<QuestPanelViewModel>({}, [&](const Value&) { reported = true; });
    ASSERT_TRUE(panel);
    Play("wait \"Fashion Starts Here\"\nwait \"Ready, Set, Sell\"\nrun 0.3");
    Shot("quest-panel");
    // A card as it was made carries its quest's whole description; one refilled with another quest, the start of it.
    ASSERT_GE(panel->QuestList.Count(), 2);
    // The cards here were made for their quests and not refilled, so the text must be equal to the
    // whole description. The check for empty text keeps two empty strings from passing as equal.
    for (const auto& row : panel->QuestList.Items()) {
        EXPECT_EQ(row->QuestDetail.Get(), row->Quest->QuestInfo->Description);
        EXPECT_FALSE(row->QuestDetail.Get().empty()) << row->QuestTitle.Get();
    }
    {
        const auto first = panel->QuestList[0]->Quest, second = panel->QuestList[1]->Quest;
        // Takes one row through what a scrolling list does with it: made for the first quest,
        // refilled with the second, then refilled with the first again. The description comes out
        // cut after a refill, unlike that of a card freshly made.
        const auto recycled = New<QuestElementViewModel>(first, nullptr, "");
        recycled->ChangeElement(*panel->QuestList[1]);
        EXPECT_EQ(recycled->Quest, second);
        EXPECT_EQ(recycled->QuestDetail.Get(), QuestElementViewModel::CutDetail(second->QuestInfo->Description));
        EXPECT_EQ(recycled->QuestTitle.Get(), second->Title());
        recycled->ChangeElement(*panel->QuestList[0]);
        // Handing a row to itself must leave it whole, so an implementation that clears its fields
        // before copying would fail here.
        recycled->ChangeElement(*recycled);
        EXPECT_EQ(recycled->Quest, first);
    }
    EXPECT_FALSE(IsVisible("\"A Warm Welcome\"")) << "finished at once, so it waits for its reward";

    Tap("\"Fashion Starts Here\"");
    Play("wait \"Give 50 coins to the tailor\"\nrun 0.3");
    Shot("quest-panel-tasks");
    EXPECT_FALSE(Quests->GetQuest(70)->IsNew());
    EXPECT_EQ(TextOf("LabelQuestRewardCoins"), "150");
    // Row 2 is task 73, which waits for task 71. Locked, shown and disabled are three separate
    // properties, and the row must agree on all of them.
    EXPECT_TRUE(panel->TaskList[2]->IsLocked.Get());
    EXPECT_TRUE(panel->TaskList[2]->ShowGoBtn.Get()) << "a locked task keeps its go button, disabled";
    EXPECT_FALSE(panel->TaskList[2]->CanGo.Get());
    for (const int row : {0, 1, 2})
        EXPECT_FALSE(panel->TaskList[row]->ShowSkip.Get()) << "no skip outside the cheat mode: " << row;

    Tap("\"GIVE\"");
    Settle();
    // 200 coins from SetUp less the 50 given.
    EXPECT_EQ(Player()->UserCoin, 150);
    EXPECT_TRUE(Quests->GetTask(71)->IsTaskFinish());
    // The same row object changes in place: the panel is not reopened between finishing task 71
    // and reading this.
    EXPECT_FALSE(panel->TaskList[2]->IsLocked.Get()) << "the give task was its prerequisite";
    EXPECT_FALSE(panel->TaskList[0]->CanGo.Get());

    Tap("BtnTaskBack");
    EXPECT_TRUE(IsVisible("\"1 of 3\"")) << "the card counts the finished tasks";
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    Shot("quest-panel-completed");
    Tap("BtnQuestCompletedBack");
    Tap("BtnClose");
    Settle();
    EXPECT_TRUE(reported);
}

// Its one row of cards stands in the middle of the sheet: on a window taller than 4:3 the sheet keeps its 4:3 height,
// in the middle, rather than leave the row in bands of empty room.
TEST_F(QuestPanelTest, ATallWindowKeepsTheSheetAsAtFourToThree)
{
    ASSERT_TRUE(Show<QuestPanelViewModel>({}, [](const Value&) {}));
    // Resizes the window, lets the layout follow, then climbs from the scroll view to the ancestor
    // called "Frame" and returns its height. When none is found it gives 0, and the first
    // comparison below then fails, because 0 is not greater than 0.
    const auto frame = [&](int width, int height) {
        Screen::SetSize(width, height);
        RunFrames(2);
        const auto found = Scene::Find("QuestScrollView");
        const auto sheet = found ? found->GetTransform()->Parent() : Handle<Transform>();
        for (auto at = sheet; at; at = at->Parent())
            if (at->GetObject()->Name() == "Frame")
                return at->GetObject()->GetComponent<Ui::RectTransform>()->Size().Y;
        return 0.0f;
    };
    const float atFourToThree = frame(1024, 768);
    EXPECT_GT(atFourToThree, frame(1280, 720));
    // 720 by 1280 is far taller than 4:3, so a sheet that simply followed the window's height
    // would miss this by much more than half a unit.
    EXPECT_NEAR(frame(720, 1280), atFourToThree, 0.5f);
    Screen::SetSize(1280, 720);
}

// Rows are built straight from the task without showing the panel, so the stored counts can be set
// to values that play would take long to reach.
TEST_F(QuestPanelTest, ATaskRowCountsWhatItsTaskHasOverWhatItAsks)
{
    const auto task = Quests->GetTask(73);
    ASSERT_TRUE(task);
    // Makes a new row at each call, so that it reads the task as it stands then. A row kept from
    // before the change would not prove what a new one shows.
    const auto row = [&task] { return New<TaskElementViewModel>(task, nullptr, false, nullptr); };
    task->UserTask->FulfillCount = 1;
    EXPECT_EQ(row()->TaskFulFill.Get(), "1/2");
    // A task that its player had more than done when it was made shows all it has.
    task->UserTask->FulfillCount = 5;
    task->UserTask->State = DB::UserTask::Finished;
    const auto done = row();
    // The label keeps the surplus, 5 of 2, but the bar does not: 5 / 2 would be 2.5, and the
    // fraction must stop at 1.
    EXPECT_EQ(done->TaskFulFill.Get(), "5/2");
    EXPECT_FALSE(done->ShowGoBtn.Get());
    EXPECT_EQ(done->Fraction.Get(), 1.0f);
}

TEST(QuestRowDetail, ADescriptionOfMoreThanThirtyCharactersIsCutToTwentyEightAndDots)
{
    // The limit and the cut differ: 30 letters stay whole, while 31 become 28 and three dots. In
    // the accented case the text has 33 characters. Cut after 28 bytes of UTF-8 it would lose the
    // last "e", because the é in "Décor" takes two bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Thirty characters exactly ok.", "Thirty characters exactly ok."},
        {std::string(30, 'a'), std::string(30, 'a')},
        {std::string(31, 'a'), std::string(28, 'a') + "..."},
        // Characters, not bytes: an accented letter counts once.
        {"Décor de la boutique, tout en été", "Décor de la boutique, tout e..."},
    };
    for (const auto& [description, shown] : cases)
        EXPECT_EQ(QuestElementViewModel::CutDetail(description), shown) << description;
}

// Checks that the gems and the finished task are stored together. If they went in separate
// commits, a stop between the two could take the gems and leave the task open.
TEST_F(QuestPanelTest, ASkippedTaskIsFinishedInItsPaymentsCommit)
{
    // Set before the panel is shown, so that the rows are made with the cheat mode on. In the
    // first test, without it, none of the three rows offers a skip.
    Player()->IsCheating = true;
    const auto panel = Show<QuestPanelViewModel>();
    Play("wait \"Fashion Starts Here\"");
    Tap("\"Fashion Starts Here\"");
    Play("wait \"Reach level 3\"");
    const auto skipped = Quests->GetTask(72);
    // Finds the row by its task and not by its place, so the test does not depend on the order of
    // the tasks.
    const auto row = FirstOrDefault(panel->TaskList.Items(), [&](const auto& cell) { return cell->Task == skipped; });
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->ShowSkip.Get()) << "the cheat mode skips an open task";
    Shot("quest-panel-cheat-skip");
    Player()->UserGem = 10;
    // Starts watching the commits just before the command and is released as soon as its question
    // is answered, so that it covers the skip and little else.
    auto skipping = std::make_unique<Commits>(Data);
    row->SkipTaskCommand.Execute();
    Settle();
    EXPECT_TRUE(skipping->WithThePayment().contains("user_task")) << "finished with the payment's commit";
    skipping.reset();
    // The 10 gems set above less the 4 that task 72 asks in SkipCostGem.
    EXPECT_EQ(Player()->UserGem, 6);
    EXPECT_TRUE(skipped->IsTaskFinish());
    EXPECT_FALSE(row->ShowSkip.Get()) << "nor a finished one";
}

TEST_F(QuestPanelTest, TheTutorialLightsTheFirstOrderOnceTheDressUpOneIsOver)
{
    AddQuest(4002, "First Orders", "Order your first dress.");
    AddTask(40021, 4002, OrderProduct, 1, "Order the Tea Dress");
    // SetUp already started a player and a service without these rows. Reopening the data and
    // starting both again brings quest 4002 in, and it is the one quest taken on this time.
    Reopen();
    StartPlayer();
    StartQuests({4002});
    UserConfigService::Instance()->SetString("first_install_version", "1.93.0");
    // Must be in place before the panel is shown. The tutorial follows the dress-up one, so the
    // set holds that one's mark and not yet the mark of this tutorial, which is looked for at the
    // end.
    Prefs()->SetHashSet(TutorialBase::PreferenceKey, {QuestPanelTutorial::DressupTutorialFinished});

    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    std::vector<Korrin::Services::MainState> requested;
    // Collects every state asked for, so the comparison at the end also fails if the go button
    // asks twice or for another state as well. The subscription is kept in a variable for the rest
    // of the test.
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) { requested.push_back(message.Param->State); });

    const auto panel = Show<QuestPanelViewModel>();
    Tap("\"First Orders\"");
    // The highlight must be up before GO is tapped: the tap is meant to go through the tutorial
    // and to finish it.
    Play("wait \"Order the Tea Dress\"\nwait HighlightObject\nrun 0.5");
    Shot("quest-panel-tutorial");
    Tap("\"GO\"");
    Settle();
    EXPECT_TRUE(
        Prefs()->GetHashSet(TutorialBase::PreferenceKey).contains(QuestPanelTutorial::QuestPanelTutorialFinished));
    EXPECT_EQ(requested, std::vector{Korrin::Services::MainState::Order}) << "the go button leads to the order screen";
}

TEST_F(QuestPanelTest, AShopperTaskTellsWhichQuestOpensItsOccasion)
{
    // The gala opens with quest 80, "Ready, Set, Sell", while the picnic names no quest. The pair
    // shows both sides of the info button: one row has it, the other does not.
    Add<DB::Occasions>([](DB::Occasions& occasion) {
        occasion.OccasionId = 6, occasion.OccasionName = "Gala Night", occasion.UnlockQuestId = 80,
        occasion.IconRGB = "9B7FD1";
    });
    Add<DB::Occasions>([](DB::Occasions& occasion) {
        occasion.OccasionId = 7, occasion.OccasionName = "Picnic", occasion.IconRGB = "F2B233";
    });
    AddQuest(100, "Dressed for the Evening", "Help the evening crowd.");
    // In an AssistShopper task VariableZ names the occasion, here 6 for the gala and 7 for the
    // picnic.
    AddTask(101, 100, AssistShopper, 2, "Help 2 shoppers dress for a gala", [](auto& task) { task.VariableZ = 6; });
    AddTask(102, 100, AssistShopper, 2, "Help 2 shoppers dress for a picnic", [](auto& task) { task.VariableZ = 7; });
    Reopen();
    StartPlayer();
    const std::string galaIcon =
        Path::Join(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), Data->GetOccasionThumbnail(6));
    std::filesystem::create_directories(std::filesystem::path(galaIcon).parent_path());
    // Puts a picture where the gala's thumbnail is looked for, before the panel is shown. Nothing
    // is written for the picnic, and its row is still expected to show its occasion's colour.
    File::WriteAllBytes(galaIcon,
                        Base64::Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQG"
                                       "AhKmMIQAAAABJRU5ErkJggg=="));
    // Builds a game by hand in place of StartGame. It gets the player's data before its first
    // frame runs, and its tick is then switched off so that it does not act during the rest of the
    // test.
    SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    game->CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
    game->UserDataService = Data;
    RunFrames(1);
    game->EnableGameTick(false);
    StartQuests({80, 100}, game);

    const auto panel = Show<QuestPanelViewModel>();
    Tap("\"Dressed for the Evening\"");
    Play("wait \"Help 2 shoppers dress for a gala\"\nrun 0.3");
    ASSERT_EQ(panel->TaskList.Count(), 2);
    // Quest 80 is taken on but not finished, so the gala is still closed and the button that
    // explains this must be there.
    EXPECT_TRUE(panel->TaskList[0]->InfoEnable.Get()) << "the gala waits for a quest";
    EXPECT_FALSE(panel->TaskList[1]->InfoEnable.Get()) << "no quest opens the picnic";
    // Each occasion's icon stands on the occasion's own colour.
    for (const auto& [row, colour] : {std::pair{0, 0x9B7FD1u}, {1, 0xF2B233u}}) {
        // The colour comes from the occasion's IconRGB text: "9B7FD1" must arrive as 0x9B7FD1 on
        // the gala's row and "F2B233" as 0xF2B233 on the picnic's.
        EXPECT_TRUE(panel->TaskList[row]->AssistTaskBgEnable.Get()) << row;
        EXPECT_EQ(panel->TaskList[row]->TaskBgColor.Get(), Color::FromHex(colour)) << row;
    }
    // Looks at the drawn cells and not at the view models, since the tint of the glyph is a matter
    // of the view. Cells that are not active in the scene are passed over, as they show no task.
    for (const auto& cell : Scene::FindAll<TaskElementView>())
        if (cell->GetObject()->IsActiveInHierarchy())
            EXPECT_EQ(cell->TextureTaskIcon->GetColor(), TaskElementViewModel::OccasionGlyphColor)
                << cell->LabelTaskDetail->Text();
    EXPECT_TRUE(IsVisible("ImageTaskBg"));
    Shot("quest-panel-occasion-tasks");
    Tap("BtnInfo");
    Play("wait \"Locked by Quest\"\nrun 0.5");
    Shot("quest-panel-occasion-info");
    // The sentence is put together from the title of quest 80 and the name of occasion 6, so it
    // fails if either is looked up wrongly.
    EXPECT_TRUE(IsVisible("\"Complete Ready, Set, Sell to unlock Gala Night!\""));
    Tap("\"Okay\"");
    Settle();
    EXPECT_FALSE(IsVisible("\"Locked by Quest\""));
}

TEST_F(QuestPanelTest, ATaskIconIsGreyOrWhiteByItsNameAndATaskWithoutOneLeavesNoWell)
{
    // The tag's three parts are the tint expected later for the "Stock 2 red pieces" icon. The
    // task refers to this tag as "c4" in VariableS, the letter followed by ColorTagId 4.
    Add<DB::ColorTag>([](DB::ColorTag& tag) { tag.ColorTagId = 4, tag.Red = 0.9f, tag.Green = 0.2f, tag.Blue = 0.3f; });
    AddQuest(100, "Colours", "Icons of every kind.");
    AddTask(101, 100, Give, 2, "Give 2 gems", [](auto& task) { task.VariableY = 2; });
    AddTask(102, 100, VoteContest, 3, "Vote 3 times");
    AddTask(103, 100, StockProductTag, 2, "Stock 2 red pieces", [](auto& task) { task.VariableS = "c4"; });
    AddTask(104, 100, CleanUp, 1, "Clean up once");
    AddTask(105, 100, Snapshot, 1, "Take a snapshot");
    Reopen();
    StartPlayer();
    StartQuests({100});
    Show<QuestPanelViewModel>();
    Tap("\"Colours\"");
    Play("wait \"Give 2 gems\"\nrun 0.3");
    const Color red{0.9f, 0.2f, 0.3f, 1};
    // One line per task, matched by the text of its row. An empty sprite name marks a task without
    // an icon, for which the well must be hidden and neither sprite nor tint is compared.
    const struct {
        const char* text;
        const char* sprite;
        Color tint;
    } rows[] = {{"Give 2 gems", "gem", Color::White},
                {"Vote 3 times", "btn_voting_white", Korrin::Services::TaskIcon::Grey},
                {"Stock 2 red pieces", "color_tag", red},
                {"Clean up once", "", Color::White},
                {"Take a snapshot", "snap_icon", Korrin::Services::TaskIcon::Grey}};
    int seen = 0;
    for (const auto& cell : Scene::FindAll<TaskElementView>()) {
        if (!cell->GetObject()->IsActiveInHierarchy())
            continue;
        for (const auto& row : rows) {
            if (cell->LabelTaskDetail->Text() != row.text)
                continue;
            ++seen;
            // Tests the first character of the name: for "Clean up once" it is the terminating
            // zero, so the well must be off, and for the other four it must be on.
            EXPECT_EQ(cell->IconWell->GetObject()->IsActiveSelf(), *row.sprite != 0) << row.text;
            if (*row.sprite == 0)
                continue;
            EXPECT_EQ(cell->ImageTaskIcon->SpriteName(), row.sprite) << row.text;
            EXPECT_EQ(cell->ImageTaskIcon->GetColor(), row.tint) << row.text;
        }
    }
    // Guards the loops above, which would pass without checking anything if no cell matched a
    // text.
    EXPECT_EQ(seen, 5);
    Shot("quest-panel-icon-tints");
}

// One quest carries a task for each line of the table, and each is pressed in turn in a newly
// shown panel. The request that goes out is compared with the line, so a new kind of task is
// covered by adding a line.
TEST_F(QuestPanelTest, EachGoButtonLeadsToThePlaceWhereItsTaskIsDone)
{
    using Korrin::Services::MainState;
    struct Case {
        DB::TaskCode Type;
        // Copied to VariableX, VariableY and VariableZ. What they mean depends on the type: Y 4 is
        // the brand of a StockProductBrand task and Y 2 the category of a StockProductCategory
        // task, while StockProductTag with Y 2 and Z 6 opens category 2 and brand 6.
        int X, Y, Z;
        /// None where Go leaves the game as it is.
        std::optional<MainState> State;
        /// Product, brand and category of the order screen, or furniture, type and maker of the decorate screen.
        std::array<int, 3> Opens;
        /// Whether the decorate screen is told the task, to mark what counts for it.
        bool WithTaskId = false;
    };
    // No staff is at hand and no mannequin stands in this boutique; nothing is hidden.
    const Case cases[] = {
        {OrderProduct, 5, 4, 0, MainState::Order, {5, 4, 0}},
        {StockProductBrand, 0, 4, 0, MainState::Order, {0, 4, 0}},
        {StockProductCategory, 0, 2, 0, MainState::Order, {0, 0, 2}},
        {StockProductTag, 0, 2, 6, MainState::Order, {0, 6, 2}},
        {DesignProductBrand, 5, 4, 0, MainState::Order, {5, 4, 0}},
        {DesignProductCategory, 0, 2, 0, MainState::Order, {0, 0, 2}},
        {PlaceFurnitureManufacturer, 0, 7, 0, MainState::Decorate, {0, 0, 7}, true},
        {PlaceFurnitureType, 0, 3, 0, MainState::Decorate, {0, 3, 0}, true},
        {PlaceFurnitureType, 12, 9, 0, MainState::Decorate, {12, 9, 0}, true},
        {PlaceFurnitureTag, 0, 3, 0, MainState::Decorate, {0, 3, 0}, true},
        {ExpandBoutique, 0, 0, 0, MainState::Decorate, {0, -1, 0}},
        {DressMannequin, 0, 0, 0, MainState::Decorate, {0, 11, 0}},
        {DressMannequin, 0, 0, 42, MainState::Decorate, {42, 0, 0}},
        {DressupBrand, 5, 4, 0, MainState::Normal, {}},
        {UnlockBoutique, 2, 0, 0, MainState::Map, {}},
        {CleanUp, 0, 0, 0, MainState::Normal, {}},
        {AssistShopper, 0, 0, 0, MainState::Normal, {}},
        {ReachLevel, 0, 0, 0, MainState::Normal, {}},
        {Snapshot, 0, 0, 0, MainState::Normal, {}},
        {EnterContest, 3, 0, 0, MainState::Contest, {}},
        {TakePose, 0, 0, 0, MainState::Contest, {}},
        {GetContestReward, 0, 0, 0, MainState::Contest, {}},
        {GetContestTopResult, 0, 0, 0, MainState::Contest, {}},
        {VoteContest, 0, 0, 0, MainState::Contest, {}},
        {StockRandomProduct, 0, 0, 0, {}, {}},
        {PlaceRandomFurniture, 0, 0, 0, {}, {}},
    };
    AddQuest(200, "Everywhere at Once", "One of each.");
    int id = 2001;
    // Ids run from 2001 in the order of the table, and the checks below count on that. The count
    // of 50 keeps the tasks open: a ReachLevel task asking for 1 would be finished at once, as in
    // quest 90.
    for (const auto& test : cases)
        AddTask(id++, 200, test.Type, 50, "A task",
                [&](DB::Task& task) { task.VariableX = test.X, task.VariableY = test.Y, task.VariableZ = test.Z; });
    Reopen();
    StartPlayer();
    StartQuests({200});
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    Ptr<Korrin::Services::ChangeStateBaseParameter> last;
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) { last = message.Param; });

    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& test = cases[index];
        const auto panel = Show<QuestPanelViewModel>();
        Tap("\"Everywhere at Once\"");
        Settle();
        // Has to hold before a row is taken by index, because the line of the table and the row of
        // the list are paired by position alone.
        ASSERT_EQ(panel->TaskList.Count(), std::size(cases));
        // Forgets the request of the line before. Otherwise a button that sends nothing would be
        // judged by an old message, and the lines that expect none would fail.
        last = nullptr;
        panel->TaskList[static_cast<int>(index)]->SelectTaskCommand.Execute();
        Settle();
        const auto type = "row " + std::to_string(index) + ", type " + std::to_string(static_cast<int>(test.Type));
        // For the two random tasks the right outcome is silence: no request at all, not even one
        // for the normal state.
        if (!test.State) {
            EXPECT_FALSE(last) << type;
            continue;
        }
        ASSERT_TRUE(last) << type;
        EXPECT_EQ(last->State, *test.State) << type;
        // The kind of parameter decides which three numbers are compared. For requests that carry
        // neither the order nor the decorate kind, the state checked above is the whole test.
        if (const auto* order = dynamic_cast<const Korrin::Services::ChangeToOrderStateParameter*>(last.get()))
            EXPECT_EQ((std::array{order->ProductId, order->BrandId, order->CategoryId}), test.Opens) << type;
        if (const auto* deco = dynamic_cast<const Korrin::Services::ChangeToDecorateStateParameter*>(last.get())) {
            EXPECT_EQ((std::array{deco->FurnitureId, deco->TypeId, deco->ManuId}), test.Opens) << type;
            // Row 6, the first of the furniture tasks, must carry task id 2007. ExpandBoutique in
            // row 10 also leads to the decorate screen but must carry 0.
            EXPECT_EQ(deco->TaskId, test.WithTaskId ? 2001 + static_cast<int>(index) : 0) << type;
        }
    }
}

// Needs a real staff member, so it runs with a game from StartGame. The same DressupBrand task
// appears with three values of Z, which shows that the character alone decides between the
// dress-up screen and being sent home.
TEST_F(QuestPanelTest, ADressUpTaskOpensTheDressUpScreenOnItsBrandOrCategory)
{
    struct Case {
        DB::TaskCode Type;
        int X, Y;
        /// Product or look, brand and category that the screen opens on; none where Go sends the player home.
        std::optional<std::array<int, 3>> Opens;
        /// The staff member's character: 0 takes the player's own, and one that is nobody's dresses no one.
        int Z = 1;
    };
    // Y is a category for both worn-look types.
    const Case cases[] = {{DressupBrand, 5, 4, std::array{5, 4, 0}},
                          {DressupCategory, 5, 2, std::array{5, 0, 2}},
                          {DressupTag, 0, 6, std::array{0, 6, 0}},
                          {WearLookItem, 3, 8, std::array{3, 0, 8}},
                          {WearLookItemCategory, 0, 8, std::array{0, 0, 8}},
                          {DressupBrand, 5, 4, std::array{5, 4, 0}, 0},
                          {DressupBrand, 5, 4, std::nullopt, -1},
                          {WearLookItemCategory, 0, 8, std::nullopt, -1}};
    AddQuest(300, "Her Own Look", "Looks for the owner.");
    int id = 301;
    for (const auto& test : cases)
        AddTask(id++, 300, test.Type, 1, "A look",
                [&](DB::Task& task) { task.VariableX = test.X, task.VariableY = test.Y, task.VariableZ = test.Z; });
    Reopen();
    StartPlayer();
    const auto game = StartGame();
    StartQuests({300}, game);
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    Ptr<Korrin::Services::ChangeStateBaseParameter> last;
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) { last = message.Param; });
    // Checks the ground the table stands on: without character 1 the rows that expect the dress-up
    // screen would fail for a reason that has nothing to do with the button.
    ASSERT_TRUE(game->CharacterService->GetStaffByCharacterId(1));

    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& test = cases[index];
        const auto type = "type " + std::to_string(static_cast<int>(test.Type)) + ", staff " + std::to_string(test.Z);
        const auto panel = Show<QuestPanelViewModel>();
        Tap("\"Her Own Look\"");
        Settle();
        ASSERT_EQ(panel->TaskList.Count(), std::size(cases));
        last = nullptr;
        panel->TaskList[static_cast<int>(index)]->SelectTaskCommand.Execute();
        Settle();
        ASSERT_TRUE(last) << type;
        // An empty Opens stands for a task whose character nobody has. A request still goes out,
        // but for the normal state, so there is no dress-up parameter to compare.
        if (!test.Opens) {
            EXPECT_EQ(last->State, Korrin::Services::MainState::Normal) << type;
            continue;
        }
        const auto* dressUp = dynamic_cast<const Korrin::Services::ChangeToDressUpStateParameter*>(last.get());
        ASSERT_TRUE(dressUp) << type;
        // The first number of Opens has two meanings. For the two look types it is compared with
        // YouCustomizationId, for the others with ProductId: WearLookItem with X 3 must arrive as
        // look 3.
        const bool isLook = test.Type == WearLookItem || test.Type == WearLookItemCategory;
        EXPECT_EQ((std::array{isLook ? dressUp->YouCustomizationId : dressUp->ProductId, dressUp->BrandId,
                              dressUp->CategoryId}),
                  *test.Opens)
            << type;
        // Holds for Z 0 as well as for Z 1: the task that names nobody must still arrive with a
        // character filled in.
        EXPECT_TRUE(dressUp->Character) << type;
    }
}

// Sets up obstacles first, then shows that each one turns the go button aside, and finally takes
// two of them away to show that the same tasks lead on. The last part covers tasks of another
// boutique and mannequins.
TEST_F(QuestPanelTest, GoStopsAtWhatThePlayerCannotHaveYetAndSaysWhereItIsHad)
{
    using Korrin::Services::MainState;
    // Two hidden products that differ in one field: 502 names quest 9500 as the way to it, 501
    // names nothing. That is why one case expects an alert with the quest's title and the other
    // expects none.
    Add<DB::Product>([](auto& p) { p.ProductId = 501, p.ItemId = 5010, p.Name = "Velvet Gown", p.IsHidden = true; });
    Add<DB::Product>([](auto& p) {
        p.ProductId = 502, p.ItemId = 5020, p.Name = "Gala Gown", p.IsHidden = true, p.UnlockQuestId = 9500;
    });
    // Written to the data but left out of StartQuests below, so it stays undone and product 502
    // stays locked.
    AddQuest(9500, "Midnight Gala", "Not taken on yet.");
    Add<DB::SpecialDeal>([](auto& deal) { deal.SpecialDealId = 77, deal.DealName = "Spring Bundle"; });
    Add<DB::YouCustomization>([](auto& look) { look.YouCustomizationId = 61, look.ItemId = 6100; });
    Add<DB::MysterySet>([](auto& set) { set.MysterySetId = 5, set.DisplayName = "Starlight"; });
    // Ties look 61 to the mystery set through the item they share: the look's ItemId and this
    // ContentId are both 6100. Giving the player item 6100 later is what opens the look.
    Add<DB::MysterySetContent>([](auto& content) {
        content.MysterySetContentId = 1, content.MysterySetId = 5, content.ContentTypeName = "item";
        content.ContentId = 6100;
    });
    // Level 1 of boutique 1 allows 20 floor tiles and 8 walls. The furniture cases lie on both
    // sides: 30 tiles are too many, and exactly 8 walls still fit.
    Add<DB::ExpandBoutique>([](auto& row) {
        row.ExpandBoutiqueId = 1, row.BoutiqueId = 1, row.BoutiqueLevel = 1, row.TilesAtThisLevel = 20;
        row.WallsAtThisLevel = 8;
    });
    Add<DB::Boutique>([](auto& boutique) { boutique.BoutiqueId = 2, boutique.BoutiqueName = "Uptown"; });
    struct Case {
        DB::TaskCode Type;
        // D is the special deal that offers the product, zero for none. N is the number asked for,
        // which matters in the furniture cases, where it is held against what the boutique's level
        // allows.
        int X, Y, D, N;
        // Null where no message is expected. Otherwise it is the text to wait for, with the quotes
        // that the screen script needs around it.
        const char* Alert;
        MainState State;
        /// Furniture, type and maker of the decorate screen.
        std::array<int, 3> Opens;
    };
    const Case cases[] = {
        // A hidden product that nothing offers: back to the boutique.
        {StockProductCategory, 501, 2, 0, 1, nullptr, MainState::Normal, {}},
        // One that a quest not yet done unlocks names the quest, over the boutique.
        {StockProductBrand, 502, 4, 0, 1, "\"Complete the quest Midnight Gala to unlock!\"", MainState::Normal, {}},
        {OrderProduct,
         0,
         0,
         77,
         1,
         "\"This item is available from the bundle 'Spring Bundle'\"",
         MainState::Normal,
         {}},
        // 30 floor tiles where the level allows 20 want the expansion; 8 walls where it allows 8 do not.
        {PlaceFurnitureType, 0, 9, 0, 30, nullptr, MainState::Decorate, {0, -1, 0}},
        {PlaceFurnitureTag, 0, 9, 0, 30, nullptr, MainState::Decorate, {0, -1, 0}},
        {PlaceFurnitureType, 0, 10, 0, 8, nullptr, MainState::Decorate, {0, 10, 0}},
        // A look of a mystery set waits for the set.
        {WearLookItem, 61, 0, 0, 1, nullptr, MainState::Normal, {}},
    };
    AddQuest(400, "Stopped Short", "Not yet.");
    int id = 4001;
    for (const auto& test : cases)
        AddTask(id++, 400, test.Type, test.N, "A task",
                [&](DB::Task& task) { task.VariableX = test.X, task.VariableY = test.Y, task.VariableD = test.D; });
    // The quest belongs to boutique 2 while StartGame puts the player in boutique 1. Its stock
    // task is bound to that boutique and its design task is not, so the two rows must behave
    // differently.
    AddQuest(410, "Uptown Opening", "Elsewhere.", [](DB::Quest& quest) { quest.BoutiqueId = 2; });
    AddTask(4101, 410, StockProductBrand, 1, "Stock uptown", [](DB::Task& task) { task.VariableY = 4; });
    AddTask(4102, 410, DesignProductBrand, 1, "Design anywhere", [](DB::Task& task) { task.VariableY = 4; });
    AddQuest(420, "In the Window", "A mannequin.");
    AddTask(4201, 420, DressMannequin, 1, "Dress a mannequin",
            [](DB::Task& task) { task.VariableX = 5, task.VariableY = 4; });
    // Furniture type 11 is what a mannequin task looks for, and it is also the type on which the
    // decorate screen opens when no mannequin stands in the boutique.
    Add<DB::Furniture>([](auto& f) { f.FurnitureId = 28, f.FurnitureTypeId = 11, f.SizeX = f.SizeZ = 1; });
    Reopen();
    StartPlayer();
    const auto game = StartGame();
    StartQuests({400, 410, 420}, game);
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    Ptr<Korrin::Services::ChangeStateBaseParameter> last;
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) { last = message.Param; });
    // An alert of the game's own takes the input while it is up.
    const auto go = [&](const char* quest, int row, const char* alert = nullptr) {
        // Shows the panel afresh and opens the quest before clearing last, so that what last holds
        // afterwards comes from the go button. With an alert expected it waits for the text
        // instead of settling, since the alert stays up until Okay is tapped.
        const auto panel = Show<QuestPanelViewModel>();
        Tap(fmt::format("\"{}\"", quest));
        Settle();
        last = nullptr;
        panel->TaskList[row]->SelectTaskCommand.Execute();
        if (alert)
            Play(fmt::format("wait {} 5", alert));
        else
            Settle();
    };

    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& test = cases[index];
        const auto type = "row " + std::to_string(index) + ", type " + std::to_string(static_cast<int>(test.Type));
        SCOPED_TRACE(type);
        go("Stopped Short", static_cast<int>(index), test.Alert);
        if (test.Alert) {
            ASSERT_TRUE(IsVisible(test.Alert)) << type;
            // For a product sold in a bundle the request must wait for Okay, so nothing may have
            // been sent yet. The quest's alert is not held to this, as it may stand over a
            // boutique already asked for.
            if (test.Type == OrderProduct)
                EXPECT_FALSE(last) << type << ": the game waits for the player's Okay";
            Tap("\"Okay\"");
            Settle();
        }
        ASSERT_TRUE(last) << type;
        EXPECT_EQ(last->State, test.State) << type;
        if (const auto* deco = dynamic_cast<const Korrin::Services::ChangeToDecorateStateParameter*>(last.get()))
            EXPECT_EQ((std::array{deco->FurnitureId, deco->TypeId, deco->ManuId}), test.Opens) << type;
    }

    // Once the deal is bought and the look had, the same tasks lead to their screens.
    Data->GetUserSpecialDeal(77)->BoughtQty = 1;
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 6100);
    go("Stopped Short", 2);
    EXPECT_TRUE(dynamic_cast<const Korrin::Services::ChangeToOrderStateParameter*>(last.get()));
    go("Stopped Short", 6);
    // This pointer looks into the parameter that last holds. Read what is needed from it before
    // the next call of go, which clears last.
    const auto* dressUp = dynamic_cast<const Korrin::Services::ChangeToDressUpStateParameter*>(last.get());
    ASSERT_TRUE(dressUp);
    EXPECT_EQ(dressUp->YouCustomizationId, 61);

    // A boutique's task of another boutique is not opened here; a task of no boutique is.
    go("Uptown Opening", 0);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->State, MainState::Normal) << "without the boutiques' panel the player is sent home";
    go("Uptown Opening", 1);
    EXPECT_TRUE(dynamic_cast<const Korrin::Services::ChangeToOrderStateParameter*>(last.get()));

    // A mannequin task dresses the boutique's first placed mannequin; one still being placed does not count.
    game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
    // The record of a piece that the player owns in boutique 1. Its id is what the dress-up
    // request must carry at the end.
    const auto placed =
        Add<DB::UserFurniture>([](DB::UserFurniture& row) { row.FurnitureId = 28, row.UserBoutiqueId = 1; });
    // Replaces the whole furniture list with one mannequin built on the same record, so that the
    // two runs differ in nothing but the placeholder flag.
    const auto mannequin = [&](bool placeholder) {
        game->FurnitureService->FurnitureList.Reset({New<Korrin::Services::QoxaFurniture>(
            game->FurnitureService, Data->GetFurniture(28), placed, false, placeholder)});
    };
    mannequin(true);
    go("In the Window", 0);
    // The mannequin is still being placed, so the button leads to the decorate screen on type 11,
    // just as if there were none.
    const auto* deco = dynamic_cast<const Korrin::Services::ChangeToDecorateStateParameter*>(last.get());
    ASSERT_TRUE(deco);
    EXPECT_EQ(deco->TypeId, 11);
    mannequin(false);
    go("In the Window", 0);
    const auto* dressed = dynamic_cast<const Korrin::Services::ChangeToDressUpStateParameter*>(last.get());
    ASSERT_TRUE(dressed);
    // The same task now opens dress-up for that very mannequin, with product 5 and brand 4 from
    // the task's X and Y.
    EXPECT_EQ((std::array{dressed->UserFurnitureId, dressed->ProductId, dressed->BrandId}),
              (std::array<int, 3>{placed->UserFurnitureId, 5, 4}));
    game->FurnitureService = nullptr;
}

// Moves the clock by hand and calls RefreshTimeLeft after each step, so five hours pass without
// waiting. The steps build on one another: each advance starts from where the last one ended.
TEST_F(QuestPanelTest, ATimedQuestCountsDownOnTheClockAndSaysWhenItIsRunningOut)
{
    const auto panel = Show<QuestPanelViewModel>();
    Play("wait \"Ready, Set, Sell\"\nrun 0.3");
    // Looks the row up by quest, since the order of the list is not part of this test. It returns
    // an empty pointer when the quest has no row, which the assertion for quest 80 catches.
    const auto rowOf = [&](int questId) {
        for (const auto& row : panel->QuestList)
            if (row->Quest->QuestInfo->QuestId == questId)
                return row;
        return Ptr<QuestElementViewModel>();
    };
    const auto timed = rowOf(80);
    ASSERT_TRUE(timed);
    // Compares the beginning only, because any seconds that follow depend on how long the panel
    // took to open. A little of the five hours has gone, hence 4h59m.
    EXPECT_TRUE(timed->TimeLeft.Get().starts_with("4h59m")) << timed->TimeLeft.Get();
    EXPECT_TRUE(IsVisible("TimeGroup"));
    EXPECT_FALSE(IsVisible("\"0 of 1\"")) << "the time left stands in the place of the timed quest's count";
    EXPECT_TRUE(IsVisible("\"0 of 3\""));
    Shot("quest-panel-timed");
    // The game's tick refreshes the panel; here the test does.
    Clock::Advance(TimeSpan::FromMinutes(61));
    panel->RefreshTimeLeft();
    EXPECT_TRUE(timed->TimeLeft.Get().starts_with("3h58m")) << timed->TimeLeft.Get();
    EXPECT_TRUE(IsVisible("TimeIcon"));
    // With less than a second left the text is empty, but the time and its clock stay.
    Clock::Advance(timed->Quest->UserQuest->EndTime.Get() - Korrin::Services::QuestService::WallClock() -
                   TimeSpan::FromSeconds(0.4));
    panel->RefreshTimeLeft();
    EXPECT_EQ(timed->TimeLeft.Get(), "");
    EXPECT_TRUE(timed->IsTimed.Get());
    EXPECT_TRUE(timed->TimeRemains.Get());
    // Well past the end. The frames after the refresh let the widgets follow the view model before
    // their visibility is read.
    Clock::Advance(TimeSpan::FromHours(4));
    panel->RefreshTimeLeft();
    RunFrames(2);
    EXPECT_EQ(timed->TimeLeft.Get(), "Expiring soon!");
    EXPECT_TRUE(IsVisible("TimeGroup"));
    EXPECT_FALSE(IsVisible("TimeIcon")) << "the clock goes once the time is over";
    Shot("quest-panel-expiring");
    EXPECT_EQ(rowOf(70)->TimeLeft.Get(), "") << "an untimed quest shows no time";
    EXPECT_FALSE(rowOf(70)->IsTimed.Get());
}

namespace {

/// Eight running quests and seven finished ones: more than either list's six recycled rows.
class QuestPoolTest : public QuestPanelTest {
protected:
    void AddMoreQuests(std::vector<int>& started) override
    {
        // Running quests get ids 101 to 106 and finished ones 201 to 206. Level 9 is out of the
        // player's reach here, while level 1 is already had. With quests 70 and 80 that makes 8
        // running, and with quest 90 it makes 7 finished.
        for (int i = 1; i <= 6; ++i) {
            const int running = 100 + i, done = 200 + i;
            AddQuest(running, Titles[i - 1], "Keep going.");
            AddTask(running * 10, running, ReachLevel, 9, "Reach level 9");
            // The titles are one table split in two: i runs from 1 to 6, so running quests take
            // entries 0 to 5 and finished ones entries 6 to 11.
            AddQuest(done, Titles[i + 5], "Done at once.");
            AddTask(done * 10, done, ReachLevel, 1, "Open the boutique");
            started.push_back(running), started.push_back(done);
        }
    }

    /// Drags the list onwards until the text shows, or gives up.
    bool ScrollTo(const std::string& text, const std::string& drag)
    {
        // Stops as soon as the text is in view. Twelve drags are the limit, so a quest that never
        // appears fails the test instead of holding it up for ever.
        for (int tries = 0; tries < 12 && !IsVisible(text); ++tries)
            Play(drag + "\nrun 0.3");
        return IsVisible(text);
    }

    static constexpr const char* Titles[] = {"Spring Stock", "Window Dressing", "Silk Road",   "Night Out",
                                             "Velvet Hour",  "Last Call",       "Old Friends", "Blue Moon",
                                             "Paper Roses",  "Quiet Days",      "Tea Time",    "Red Shoes"};
};

}

TEST_F(QuestPoolTest, EachListShowsAllItsQuestsThroughSixRecycledRows)
{
    const auto panel = Show<QuestPanelViewModel>();
    Play("wait \"Ready, Set, Sell\"\nrun 0.3");
    EXPECT_EQ(panel->AllQuestLength.Get(), 8);
    EXPECT_EQ(panel->AvailableQuests.size(), 8);
    // The pool ends at six rows: eight entries share six, whereas the two entries left by the
    // boutique filter further down get just two.
    EXPECT_EQ(panel->QuestList.Count(), 6) << "one row per entry up to five, and one more";

    // Every quest comes into view as the list scrolls, the last one too, and a tap opens the quest it shows.
    const std::string last = fmt::format("\"{}\"", panel->AvailableQuests.back()->QuestTitle.Get());
    for (const auto& entry : panel->AvailableQuests)
        EXPECT_TRUE(ScrollTo(fmt::format("\"{}\"", entry->QuestTitle.Get()), "drag 1000,400 700,400"))
            << entry->QuestTitle.Get();
    Shot("quest-panel-scrolled");
    ASSERT_TRUE(IsVisible(last));
    EXPECT_EQ(panel->QuestList.Count(), 6);
    Tap(last);
    Play("wait \"Reach level 9\"\nrun 0.3");
    ASSERT_TRUE(panel->Selected);
    // The tapped row has been refilled on the way here. It must open the quest it shows now and
    // not the one it was first made for.
    EXPECT_EQ(panel->Selected, panel->AvailableQuests.back()->Quest);

    // Back on the list, the finished quests: seven of them, newest first, through six rows.
    Tap("BtnTaskBack");
    Tap("BtnShowCompleted");
    Play("run 0.3");
    EXPECT_EQ(panel->QuestCompletedLength.Get(), 7);
    EXPECT_EQ(panel->QuestCompletedList.Count(), 6);
    for (const auto& entry : panel->TotalQuestCompletedList)
        EXPECT_TRUE(ScrollTo(fmt::format("\"{}\"", entry->Title.Get()), "drag 640,600 640,400")) << entry->Title.Get();
    Shot("quest-panel-completed-scrolled");

    // A row handed the quest it already shows keeps it; with the boutique filter the pool follows the shorter list.
    const auto row = panel->QuestList[0];
    // The incoming row names the same quest but another picture. Since the quest does not change,
    // the row must leave its own picture name alone.
    row->ChangeElement(*New<QuestElementViewModel>(row->Quest, nullptr, "another.png"));
    EXPECT_NE(row->CharacterTextureName.Get(), "another.png");
    Tap("BtnQuestCompletedBack");
    // Sends six of the eight quests to boutique 99, which leaves two for the filter, and the pool
    // shrinks to two rows with them. Switching the filter off must bring back six.
    for (int i = 0; i < 6; ++i)
        panel->AllAvailableQuests[i]->Quest->QuestInfo->BoutiqueId = 99;
    panel->SetThisCityOnly(true);
    EXPECT_EQ(panel->AllQuestLength.Get(), 2);
    EXPECT_EQ(panel->QuestList.Count(), 2);
    panel->SetThisCityOnly(false);
    EXPECT_EQ(panel->QuestList.Count(), 6);

    // The green tab lists what its pins name that has a quest, a finished one too: parts that are no quest id are
    // passed over, and a quest pinned twice is listed once.
    for (const auto& entry : panel->AllAvailableQuests)
        entry->Quest->QuestInfo->BoutiqueId = 0;
    // Quest 201 is finished and still counts, 101 appears twice and is listed once. "abc", 0, 9999
    // and the empty part after the last comma lead to no quest, so two entries remain.
    UserConfigService::Instance()->SetString(UserConfigKey::PinnedGreenQuestList, "201,abc,0,101,9999,101,");
    panel->SetListState(QuestPanelViewModel::PinnedQuestState::Green);
    ASSERT_EQ(panel->AllQuestLength.Get(), 2);
    std::vector<int> green;
    for (const auto& entry : panel->AvailableQuests)
        green.push_back(entry->Quest->QuestId());
    // Sorted before the comparison, because the test asks which quests are listed and not in what
    // order.
    std::ranges::sort(green);
    EXPECT_EQ(green, (std::vector<int>{101, 201}));
    EXPECT_EQ(panel->QuestList.Count(), 2);
    panel->SetListState(QuestPanelViewModel::PinnedQuestState::All);
    EXPECT_EQ(panel->AllQuestLength.Get(), 8);
}

namespace {

/// Two special deals that quests open: one for any level, one from level 12.
class QuestRowTest : public QuestPanelTest {
protected:
    void AddMoreQuests(std::vector<int>&) override
    {
        // Deal 7 hangs on quest 80 and is open from level 1, deal 8 on quest 70 and only from
        // level 12. Both quests are already among the basic three, so no ids are added to those
        // taken on.
        for (const auto& [id, quest, name, level] :
             {std::tuple{7, 80, "Garden Party Set", 1}, std::tuple{8, 70, "Gala Trunk", 12}})
            Add<DB::SpecialDeal>([&](DB::SpecialDeal& deal) {
                deal.SpecialDealId = id, deal.DealName = name, deal.DealType = "quest_deal";
                deal.TriggerQuestId = quest, deal.MinBundleLevel = level;
            });
    }
};

}

TEST_F(QuestRowTest, ACardNamesItsBoutiqueAndTheDealItOpensOnceTheLevelAllowsIt)
{
    const auto game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
    // The controller is there to be asked for its services and not to run: disabled first, then
    // given the data, the quests and the deals by hand.
    game->SetEnabled(false);
    game->UserDataService = Data;
    game->SetQuestService(Quests);
    game->SpecialDealService = New<Korrin::Services::SpecialDealService>(Data, nullptr);
    // These fields are changed on the loaded records, before the panel is shown, because the cards
    // take their texts when they are made.
    Quests->GetQuest(80)->QuestInfo->BoutiqueId = 1;
    Quests->GetQuest(80)->QuestInfo->RewardBooster = 4;
    const std::string boutique = "Rue des Lilas";
    Data->GetBoutique(1)->BoutiqueName = boutique;

    const auto panel = Show<QuestPanelViewModel>();
    Play("wait \"Ready, Set, Sell\"\nrun 0.3");
    Shot("quest-panel-deal");
    const auto rowOf = [&](int questId) {
        return FirstOrDefault(panel->QuestList.Items(),
                              [&](const auto& row) { return row->Quest->QuestId() == questId; });
    };
    EXPECT_EQ(rowOf(80)->UnlockSpecialDealName.Get(), "Unlocks Garden Party Set!");
    EXPECT_TRUE(IsVisible("\"Unlocks Garden Party Set!\""));
    EXPECT_EQ(rowOf(80)->BoutiqueName.Get(), boutique);
    EXPECT_TRUE(IsVisible(fmt::format("\"{}\"", boutique)));
    EXPECT_EQ(rowOf(70)->UnlockSpecialDealName.Get(), "") << "the gala trunk waits for level 12";
    EXPECT_EQ(rowOf(70)->BoutiqueName.Get(), "");

    Tap("\"Ready, Set, Sell\"");
    Play("wait \"Order a dress\"\nrun 0.3");
    EXPECT_EQ(panel->UnlockSpecialDealName.Get(), "Unlocks Garden Party Set!");
    EXPECT_TRUE(IsVisible("\"Unlocks Garden Party Set!\""));
    // Its reward holds one booster, shown beside the gems.
    EXPECT_TRUE(IsVisible("IconQuestRewardBooster"));
    // RewardBooster 4 says which booster is given and not how many, so the label reads 1.
    EXPECT_EQ(TextOf("LabelQuestRewardBooster"), "1");
    Shot("quest-panel-booster-reward");
    // The panel stays open while the level changes. Going back and opening quest 70 makes the page
    // look at the deal again, and level 12 is exactly the lowest that allows it.
    Player()->UserLevel = 12;
    Tap("BtnTaskBack");
    Tap("\"Fashion Starts Here\"");
    Play("wait \"Give 50 coins to the tailor\"\nrun 0.3");
    EXPECT_EQ(panel->UnlockSpecialDealName.Get(), "Unlocks Gala Trunk!");
    EXPECT_FALSE(IsVisible("IconQuestRewardBooster")) << "this quest gives no booster";
}

namespace {

/// A rack of a maker, an occasion, a pose and a floor tile, for quests to unlock.
class QuestUnlockTest : public QuestPanelTest {
protected:
    void AddMoreQuests(std::vector<int>&) override
    {
        // These rows are things to unlock, not quests, so the list of ids is left as it is. Each
        // test then points the unlock fields of quest 70 or 90 at one of them.
        Add<DB::Manufacturer>(
            [](DB::Manufacturer& maker) { maker.ManufacturerId = 41, maker.SpriteName = "maker_lune"; });
        Add<DB::Furniture>([](DB::Furniture& rack) {
            rack.FurnitureId = 9001, rack.ManufacturerId = 41, rack.FurnitureName = "moon_rack";
        });
        Add<DB::Occasions>([](DB::Occasions& occasion) {
            occasion.OccasionId = 7, occasion.OccasionName = "Garden Party", occasion.IconRGB = "3FA7D6";
        });
        Add<DB::Pose>([](DB::Pose& pose) { pose.PoseId = 501, pose.Name = "Twirl"; });
        Add<DB::FloorTile>([](DB::FloorTile& tile) { tile.FloorTileId = 3, tile.ThumbnailId = "marble"; });
    }
};

}

// Walks one quest through several unlocks: furniture with a brand, a pose without one, a pose
// whose picture is gone, and nothing. After each change the test goes back and opens the quest
// again, because the page reads the unlock when it is opened.
TEST_F(QuestUnlockTest, WhatAQuestUnlocksShowsWithTheBrandItComesFrom)
{
    // Writes a picture under the streaming assets at the path the game will ask for, making the
    // folders first. The task page names a picture only if its file is there, so this has to run
    // before the quest is opened.
    const auto ship = [](const std::string& relative) {
        const std::string file = Path::Join(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), relative);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        File::WriteAllBytes(file,
                            Base64::Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQG"
                                           "AhKmMIQAAAABJRU5ErkJggg=="));
    };
    const auto rack = Data->GetFurniture(9001);
    ASSERT_TRUE(rack);
    const std::string brand = Data->GetManufacturer(41)->ManufacturerSmallImagePath();
    ship(rack->GetThumbnail());
    ship(brand);
    // A reference into the record that the service holds, so a change made through it is what the
    // panel sees the next time the quest is opened.
    auto& info = *Quests->GetQuest(70)->QuestInfo;
    info.UnlockType = "furniture", info.UnlockId = rack->FurnitureId;

    const auto panel = Show<QuestPanelViewModel>();
    Tap("\"Fashion Starts Here\"");
    Play("wait \"Give 50 coins to the tailor\"\nrun 0.3");
    Shot("quest-panel-unlock-brand");
    EXPECT_EQ(panel->UnlockTextureName.Get(), rack->GetThumbnail());
    EXPECT_EQ(panel->CollectionSpriteName.Get(), brand);
    EXPECT_TRUE(IsVisible("BrandTexture"));

    // A pose has a picture of its own and no brand.
    const auto pose = Data->GetPose(501);
    ASSERT_TRUE(pose);
    ship("Images/2x/" + pose->Thumbnail());
    info.UnlockType = "pose", info.UnlockId = pose->PoseId;
    Tap("BtnTaskBack");
    Tap("\"Fashion Starts Here\"");
    Play("run 0.3");
    EXPECT_EQ(panel->UnlockTextureName.Get(), "Images/2x/" + pose->Thumbnail());
    EXPECT_EQ(panel->CollectionSpriteName.Get(), "");
    EXPECT_FALSE(IsVisible("BrandTexture"));
    // The two places differ on purpose here: the task page has just named the pose's picture,
    // while the completed list must get an empty name for the same quest.
    EXPECT_EQ(panel->GetQuestRewardedImageString(Quests->GetQuest(70)), "")
        << "the completed list shows no picture for a pose";

    // A picture still to come leaves a gift in its place, and the row still says that the quest unlocks something.
    std::filesystem::remove(
        Path::Join(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), "Images/2x/" + pose->Thumbnail()));
    Tap("BtnTaskBack");
    Tap("\"Fashion Starts Here\"");
    Play("run 0.3");
    Shot("quest-panel-unlock-to-come");
    // With the file gone the name is emptied, yet the row stays, with its placeholder. What
    // decides whether the row is shown is the unlock, not the picture.
    EXPECT_EQ(panel->UnlockTextureName.Get(), "");
    EXPECT_TRUE(IsVisible("\"Unlocks something new!\""));
    EXPECT_TRUE(IsVisible("UnlockPlaceholder"));
    info.UnlockType = "none";
    Tap("BtnTaskBack");
    Tap("\"Fashion Starts Here\"");
    Play("run 0.3");
    EXPECT_FALSE(IsVisible("\"Unlocks something new!\"")) << "a quest that unlocks nothing says nothing of it";
}

// The completed list treats a picture that has not arrived differently from the task page: it
// keeps the name and shows the placeholder beside it. The unlock of quest 90 is changed step by
// step, and the list is left and reopened after each change to fill the row again.
TEST_F(QuestUnlockTest, AFinishedQuestShowsWhatItUnlockedWhileItsPictureIsStillToCome)
{
    const auto rack = Data->GetFurniture(9001);
    ASSERT_TRUE(rack);
    auto& info = *Quests->GetQuest(90)->QuestInfo;
    info.UnlockType = "furniture", info.UnlockId = rack->FurnitureId;

    const auto panel = Show<QuestPanelViewModel>();
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    Shot("quest-panel-completed-to-come");
    ASSERT_EQ(panel->QuestCompletedList.Count(), 1);
    EXPECT_EQ(panel->QuestCompletedList[0]->RewardTexture.Get(), rack->GetThumbnail())
        << "the row keeps the picture's name, so that the picture can arrive";
    EXPECT_TRUE(IsVisible("RewardWell"));
    EXPECT_TRUE(IsVisible("RewardPlaceholder"));

    // Once the picture is on the device it takes the gift's place.
    const std::string file =
        Path::Join(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), rack->GetThumbnail());
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    File::WriteAllBytes(file, Base64::Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQG"
                                             "AhKmMIQAAAABJRU5ErkJggg=="));
    Tap("BtnQuestCompletedBack");
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    EXPECT_TRUE(IsVisible("RewardPicture"));
    EXPECT_FALSE(IsVisible("RewardPlaceholder"));

    // So does a floor tile whose picture is not on the device yet.
    info.UnlockType = "floor_tile", info.UnlockId = 3;
    Tap("BtnQuestCompletedBack");
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    ASSERT_EQ(panel->QuestCompletedList.Count(), 1);
    // The path is made from the tile's ThumbnailId, "marble", and not from its number 3.
    EXPECT_EQ(panel->QuestCompletedList[0]->RewardTexture.Get(), "Images/2x/FloorTile/icon/marble.png");
    EXPECT_TRUE(IsVisible("RewardPlaceholder"));

    // A quest that unlocked nothing the game knows shows no well at all.
    info.UnlockType = "furniture", info.UnlockId = 9999;
    Tap("BtnQuestCompletedBack");
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    EXPECT_FALSE(IsVisible("RewardWell"));
}

// The occasion's colour must turn up in two places, on the completed row and on the task page, and
// must go away again when the reward is of another kind.
TEST_F(QuestUnlockTest, AFinishedQuestThatOpenedAnOccasionShowsItsIconOnTheOccasionsColour)
{
    const std::string icon = Data->GetOccasionThumbnail(7);
    ASSERT_FALSE(icon.empty());
    const std::string file = Path::Join(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), icon);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    File::WriteAllBytes(file, Base64::Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQG"
                                             "AhKmMIQAAAABJRU5ErkJggg=="));
    auto& info = *Quests->GetQuest(90)->QuestInfo;
    info.UnlockType = "occasion", info.UnlockId = 7;
    // A disabled controller that does nothing by itself but holds the player's data and the quests
    // for whoever asks the game for them.
    const auto game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
    game->SetEnabled(false);
    game->UserDataService = Data;
    game->SetQuestService(Quests);

    const auto panel = Show<QuestPanelViewModel>();
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    Shot("quest-panel-completed-occasion");
    ASSERT_EQ(panel->QuestCompletedList.Count(), 1);
    const auto row = panel->QuestCompletedList[0];
    EXPECT_EQ(row->RewardTexture.Get(), icon);
    EXPECT_TRUE(row->IconBgEnabled.Get());
    EXPECT_EQ(row->IconBgColor.Get(), Color::FromHex(0x3FA7D6));
    EXPECT_TRUE(IsVisible("IconBg"));

    // Refilled with a reward of another kind, the row drops the background.
    const auto other = New<QuestCompletedElementViewModel>(Quests->GetQuest(70), "", "Images/2x/Furniture/icon/x.png");
    row->ChangeElement(*other);
    EXPECT_FALSE(row->IconBgEnabled.Get());

    // A running quest that opens the occasion shows it the same way on its task page; another unlock does not.
    auto& running = *Quests->GetQuest(70)->QuestInfo;
    // Quest 70 now opens the same occasion, so the task page must give the same icon and the same
    // 0x3FA7D6 as the completed row did.
    running.UnlockType = "occasion", running.UnlockId = 7;
    Tap("BtnQuestCompletedBack");
    Tap("\"Fashion Starts Here\"");
    Play("wait \"Give 50 coins to the tailor\"\nrun 0.3");
    Shot("quest-panel-task-occasion");
    EXPECT_EQ(panel->UnlockTextureName.Get(), icon);
    EXPECT_TRUE(panel->IconBgEnabled.Get());
    EXPECT_EQ(panel->IconBgColor.Get(), Color::FromHex(0x3FA7D6));
    running.UnlockType = "none";
    Tap("BtnTaskBack");
    Tap("\"Fashion Starts Here\"");
    Play("run 0.3");
    EXPECT_FALSE(panel->IconBgEnabled.Get());
}

// Separates showing a button from being able to play: any dialog id other than 0 brings the
// button, but a dialog opens only where there are slides for it.
TEST_F(QuestUnlockTest, AFinishedQuestOffersAButtonForEachDialogItNamesAndPlaysOnlyOnesThatCan)
{
    // The single slide of slideshow 25, to which CloseDialogId is set below. Nothing is added for
    // -3, the id of the opening dialog.
    Add<DB::Slide>([](DB::Slide& slide) {
        slide.SlideId = 2501, slide.SlideshowId = 25, slide.Order = 1, slide.SlideTypeString = "NORMAL",
        slide.Content = "Thank you, that was lovely!";
    });
    auto& info = *Quests->GetQuest(90)->QuestInfo;
    info.OpenDialogId = -3, info.CloseDialogId = 25;

    const auto panel = Show<QuestPanelViewModel>();
    Tap("BtnShowCompleted");
    Play("wait \"A Warm Welcome\"\nrun 0.3");
    ASSERT_EQ(panel->QuestCompletedList.Count(), 1);
    const auto row = panel->QuestCompletedList[0];
    EXPECT_TRUE(row->HaveOpenDialog.Get()) << "a dialog id below 0 still shows its button";
    EXPECT_TRUE(row->HaveCloseDialog.Get());
    EXPECT_TRUE(IsVisible("ButtonStart"));
    EXPECT_TRUE(IsVisible("ButtonEnd"));
    Shot("quest-panel-completed-replay");

    Tap("ButtonStart");
    Settle();
    // After the tap on ButtonStart the panel must still be the visible view model. This comes
    // before the tap on ButtonEnd, which puts the dialog in its place.
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel().As<QuestPanelViewModel>(), panel)
        << "a dialog that cannot play opens nothing";
    Tap("ButtonEnd");
    Settle();
    EXPECT_TRUE(BaseViewModel::GetVisibleViewModel().As<SingleAvatarDialogViewModel>());

    info.OpenDialogId = 0;
    // A new row is made because the flags are taken from the quest when the row is built. With id
    // 0 the opening button goes, and the closing one stays.
    const auto none = New<QuestCompletedElementViewModel>(Quests->GetQuest(90), "", "");
    EXPECT_FALSE(none->HaveOpenDialog.Get());
    EXPECT_TRUE(none->HaveCloseDialog.Get());
}
