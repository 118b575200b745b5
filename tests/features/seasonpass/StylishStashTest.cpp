/*
 * Checks how the gem stash fills, expires, moves along its chain, sells and shows itself. The
 * fixture writes a catalogue and a config as JSON, and the service reads them on Load. The gems,
 * the current stash id and its start date live in the player's data, not in the service, so a new
 * service over the same player plays the part of a relaunch. Tests that go through the button or
 * the panel use the shared instance, which must be put in Service before Load. The last fixture
 * adds a screen and steps through the panel's animations.
 */
#include "data/user/UserData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/GrowthFundService.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/StylishStashIndicatorViewModel.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/seasonpass/StylishStashView.h"
#include "features/store/QoxaIapService.h"
#include "foundation/time/TimeManager.h"
#include "kits/widgets/Panel.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gmock/gmock.h>

namespace {

using Place = StylishStashService::StylishStashTransactionPlace;

/// A chain of two stashes, 1 then 2 then 1 again, of 24 hours each, holding 20 to 50 gems.
class StylishStashTest : public PlayerDataTest {
protected:
    // Leaves the service without a catalogue, so that a test can look at the state before Load or
    // edit Stashes and Config first. Level 5 is one above the configured unlock level, so gems
    // count unless a test lowers it.
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        Player()->UserLevel = 5;
        Service = New<StylishStashService>();
        // 3 - id closes the chain: stash 1 names 2 as its next, and stash 2 names 1.
        for (const int id : {1, 2})
            Stashes.Add(Json::Table({{"Id", id},
                                     {"NextId", 3 - id},
                                     {"DisplayName", "Stash " + std::to_string(id)},
                                     {"Duration", 24},
                                     {"GiftProductId", 7},
                                     {"MinGem", 20},
                                     {"MaxGem", 50},
                                     {"EventSku", "stylish_stash_" + std::to_string(id) + "_2.99"},
                                     {"Price", 2.99}}));
        // The numbers are written as text, under keys that the service looks up by name.
        Config = Json::List({Json::Table({{"Key", "gemEarnQuest"}, {"Value", "30"}}),
                             Json::Table({{"Key", "gemEarnChallenge"}, {"Value", "5"}}),
                             Json::Table({{"Key", "unlockLevel"}, {"Value", "4"}})});
    }

    // Writes both files anew on each call, so a test can change Stashes or Config and load again
    // in the same run. The 1 in the folder must match the number given to the service's Load, or
    // it would look elsewhere.
    void Load()
    {
        const auto write = [](const char* name, const Json& json) {
            const std::string path = Paths()->GetStreamingAssetsPath(std::string("GemStash/1/") + name);
            Directory::Create(Path::DirectoryName(path));
            File::WriteAllText(path, json.Serialize());
        };
        write(StylishStashConfigJson::JsonName, Config);
        write(StylishStash::JsonName, Stashes);
        Service->Load(1);
    }

    // Load reads into whatever this holds at the time, so replace it before loading, not after.
    Ptr<StylishStashService> Service;
    Json Stashes = Json::List(), Config;
};

}

TEST_F(StylishStashTest, GemsFillTheStashUpToItsCapacity)
{
    Load();
    ASSERT_TRUE(Service->GetCurrentStylishStash());
    EXPECT_EQ(Service->GetCurrentStylishStash()->Id, 1);
    Service->AddStashGem(Place::Quest);
    EXPECT_EQ(Player()->StashGem, 30);
    Service->AddStashGem(Place::Quest);
    EXPECT_EQ(Player()->StashGem, 50) << "30 more with 20 of room";
    // The add that reaches 50 leaves the flag down; it goes up with the next add, which finds no
    // room at all.
    EXPECT_FALSE(Service->IsFull);
    Service->AddStashGem(Place::Challenge);
    EXPECT_EQ(Player()->StashGem, 50);
    EXPECT_TRUE(Service->IsFull);
    // Set directly, past the cap. The limit applies to the sum and not just to the added part: 70
    // + 5 comes back as 50.
    Player()->StashGem = 70;
    Service->AddStashGem(5);
    EXPECT_EQ(Player()->StashGem, 50) << "more than the capacity is not kept";

    // The stash is emptied as well, so that 0 afterwards means the add was refused and not cut at
    // the capacity.
    Player()->UserLevel = 3;
    Player()->StashGem = 0;
    Service->AddStashGem(Place::Quest);
    EXPECT_EQ(Player()->StashGem, 0) << "below the unlock level";
}

// The button comes with the unlock level at once, and counts the gems as they drop.
TEST_F(StylishStashTest, TheButtonComesWithTheUnlockLevelAndCountsTheGems)
{
    // The view model takes no service, so the catalogue has to be in the shared one.
    Service = StylishStashService::Instance();
    Load();
    Service->EnableStylishStash = true;
    Player()->UserLevel = 3;
    // The same view model is read after each change below, which shows that it follows the
    // player's level and gems without being built again.
    const auto indicator = New<StylishStashIndicatorViewModel>();
    EXPECT_FALSE(indicator->IsShow.Get());
    Player()->UserLevel = 4;
    EXPECT_TRUE(indicator->IsShow.Get()) << "the level that unlocks it";
    Player()->StashGem = 12;
    EXPECT_EQ(indicator->CurrentGem.Get(), 12);
}

// The button answers to the level and the switch alone: before the catalogue is read it is there already, and its panel
// shows the empty bag.
TEST_F(StylishStashTest, TheButtonDoesNotWaitForTheCatalogue)
{
    Service = StylishStashService::Instance();
    Service->EnableStylishStash = true;
    Player()->UserLevel = 4;
    ASSERT_FALSE(Service->GetCurrentStylishStash());
    const auto indicator = New<StylishStashIndicatorViewModel>();
    EXPECT_TRUE(indicator->IsShow.Get());
    // Checked on a newly built view model; this says nothing of whether the one above follows the
    // switch.
    Service->EnableStylishStash = false;
    EXPECT_FALSE(New<StylishStashIndicatorViewModel>()->IsShow.Get()) << "switched off";
}

TEST_F(StylishStashTest, WithoutACatalogueTheDefaultsServe)
{
    // Expected values come from the asset itself, so changing a default does not break this test.
    const auto defaults = New<StylishStashAsset>();
    EXPECT_FALSE(Service->GetCurrentStylishStash());
    EXPECT_EQ(Service->GetMaxGemForPurchase(), defaults->DefaultMaxGem);
    EXPECT_EQ(Service->GetSku(), defaults->DefaultEventSku);
    Service->AddStashGem(Place::Quest);
    EXPECT_EQ(Player()->StashGem, defaults->DefaultQuestGemEarned)
        << "every finished quest fills it, even switched off";
}

TEST_F(StylishStashTest, TheChainMovesOnWhenTimeIsUpAndStartsOverWhereItBreaks)
{
    Load();
    Service->AddStashGem(Place::Quest);
    // The start is moved back instead of the clock forward: 25 hours against a duration of 24 puts
    // the stash one hour past its end.
    Player()->LastStylishStashStartDate = TimeManager::Instance()->CurrentTime().AddHours(-25);
    Service->CheckAndUpdateStylishStash();
    EXPECT_EQ(Service->GetCurrentStylishStash()->Id, 2);
    EXPECT_EQ(Player()->StashGem, 0) << "what an expired stash held goes with it";

    // A stored stash that the catalogue no longer has, or a next one that it never had: back to the first.
    Player()->CurrentStylishStashId = 9;
    // Id 9 is in neither entry, so there is no next id to follow and the chain begins again at
    // stash 1.
    Service->CheckAndUpdateStylishStash();
    EXPECT_EQ(Service->GetCurrentStylishStash()->Id, 1);

    EXPECT_EQ(Service->GetUnlockLevel(), 4);

    // The player still holds id 1 from above. The new catalogue has only stash 5, so both the
    // lookup and the restart at 1 fail, which leaves no current stash and a stored id of 0.
    Stashes = Json::List({Json::Table({{"Id", 5}, {"NextId", 6}, {"Duration", 24}, {"MaxGem", 50}})});
    Config = Json::List({Json::Table({{"Key", "unlockLevel"}, {"Value", "9"}})});
    Load();
    EXPECT_FALSE(Service->GetCurrentStylishStash()) << "no stash 1 to start from";
    EXPECT_EQ(Player()->CurrentStylishStashId, 0);
    // The config just read says 9, yet it does not count, because no stash is running.
    EXPECT_EQ(Service->GetUnlockLevel(), New<StylishStashAsset>()->DefaultUnlockLevel)
        << "without a running stash every value is the defaults'";
}

// The menu's button looks before the catalogue is read; the stash that still runs after a relaunch must tell it.
TEST_F(StylishStashTest, TheStashThatStillRunsAfterARelaunchIsAnnouncedWhenTheCatalogueIsRead)
{
    Load();
    Service->AddStashGem(Place::Quest);
    // 23 of the 24 hours are gone, so the stash still runs when the new service reads the
    // catalogue.
    Player()->LastStylishStashStartDate = TimeManager::Instance()->CurrentTime().AddHours(-23);
    Player()->Save();

    const auto launch = New<StylishStashService>();
    EXPECT_FALSE(launch->GetCurrentStylishStash());
    int changes = 0;
    // Subscribed before Load, because the one announcement expected here comes during it.
    const auto subscription = launch->Changed.Subscribe([&] { ++changes; });
    launch->Load(1);
    ASSERT_TRUE(launch->GetCurrentStylishStash());
    EXPECT_EQ(launch->GetCurrentStylishStash()->Id, 1);
    EXPECT_EQ(Player()->StashGem, 30) << "the stash goes on with its gems";
    EXPECT_EQ(changes, 1);
    launch->CheckAndUpdateStylishStash();
    EXPECT_EQ(changes, 1) << "a stash that was already there is no news";
}

// The stash, the fund and the season of a run are that run's: the next launch in the same process starts with new
// ones, which know only what the save holds until they read their files, as in a new process.
TEST_F(StylishStashTest, TheNextLaunchInTheProcessStartsItsOwnStashFundAndSeason)
{
    Service = StylishStashService::Instance();
    Load();
    Service->AddStashGem(Place::Quest);
    // The gems must be in the save before the relaunch, since the new run's player is read from
    // there.
    Player()->Save();
    const auto fund = GrowthFundService::Instance();
    // Raised by hand, so that a fund carried over into the next launch would show up as
    // initialized.
    fund->initialized = true;
    const auto season = SeasonPass::SeasonPassController::Instance();

    Relaunch();
    Reopen();
    StartPlayer();
    // Ask for the instances again after the relaunch; Service, fund and season still refer to the
    // old run's objects and serve only for comparison.
    const auto stash = StylishStashService::Instance();
    EXPECT_NE(stash, Service);
    EXPECT_FALSE(stash->GetCurrentStylishStash()) << "no catalogue read yet";
    EXPECT_NE(GrowthFundService::Instance(), fund);
    EXPECT_FALSE(GrowthFundService::Instance()->initialized);
    EXPECT_NE(SeasonPass::SeasonPassController::Instance(), season);
    stash->Load(1);
    ASSERT_TRUE(stash->GetCurrentStylishStash());
    EXPECT_EQ(stash->GetCurrentStylishStash()->Id, 1);
    EXPECT_EQ(stash->StashGem(), 30) << "what the save holds goes on";
}

TEST_F(StylishStashTest, OnlyTheFirstPurchaseOfAStashBringsItsGift)
{
    Load();
    EXPECT_TRUE(Service->HasFirstReward());
    // The ids are kept as JSON text. With 1 in the list, the running stash 1 counts as bought and
    // its gift is gone.
    Player()->StylishStashBoughtIdList = "[1]";
    const auto again = New<StylishStashService>();
    again->Load(1);
    EXPECT_FALSE(again->HasFirstReward());
    // An entry that is not a number yields an empty list instead of an exception.
    Player()->StylishStashBoughtIdList = "[\"x\"]";
    EXPECT_TRUE(New<StylishStashService>()->StylishStashBoughtIdList().empty());
}

// The store knows each stash as a product of its own, in file order, once a run: a later reading adds none.
TEST_F(StylishStashTest, EachStashIsAStoreProductOnceARun)
{
    // This list is shared by the whole process and outlives a test, so products registered by
    // earlier loads are cleared before counting. The reference stays good for the second count
    // below.
    auto& packages = Korrin::Services::QoxaIapService::IapStylishStashGemPackages();
    packages.clear();
    Load();
    ASSERT_EQ(packages.size(), 2u);
    const auto& second = *packages.at(1);
    EXPECT_EQ(second.IapPackageId, 2);
    EXPECT_EQ(second.Type, Korrin::Services::IapPackage::StoreProduct);
    EXPECT_EQ(second.Gain, 0);
    EXPECT_EQ(second.Cost, "2.99");
    EXPECT_FLOAT_EQ(second.USDCost, 2.99f);
    EXPECT_EQ(second.Sku, "stylish_stash_2_2.99");
    EXPECT_EQ(second.VipPoint, 0);
    EXPECT_EQ(second.Description + second.Title, "");

    Stashes.Add(Json::Table({{"Id", 3},
                             {"NextId", 1},
                             {"DisplayName", "Stash 3"},
                             {"Duration", 24},
                             {"GiftProductId", 7},
                             {"MinGem", 20},
                             {"MaxGem", 50},
                             {"EventSku", "stylish_stash_3_4.99"},
                             {"Price", 4.99}}));
    // The service takes up the third stash, while the store list stays at two; the two sizes part
    // here on purpose.
    Load();
    EXPECT_EQ(packages.size(), 2u);
    EXPECT_EQ(Service->StylishStashArr.size(), 3u);
}

TEST_F(StylishStashTest, AFileThatDoesNotParseIsDeletedForTheNextStart)
{
    Load();
    const std::string path = Paths()->GetStreamingAssetsPath("GemStash/1/StylishStash.json");
    // Cut off in the middle of an object, so parsing fails. Load passes the error on but removes
    // the file first, so the next start does not stumble over the same text.
    File::WriteAllText(path, "[{\"Id\":1,");
    EXPECT_ANY_THROW(Service->Load(1));
    EXPECT_FALSE(File::Exists(path));
}

// A purchase that reaches a launch before its catalogue has been read pays the gems, empties the stash and ends it, so
// that the chain moves on to the next stash once the catalogue is there.
TEST_F(StylishStashTest, AStashBoughtBeforeTheCatalogueIsReadEndsAndTheChainMovesOnWhenItIs)
{
    Load();
    Service->AddStashGem(Place::Quest);
    Player()->Save();
    const int gems = Player()->UserGem;

    const auto launch = New<StylishStashService>();
    // No catalogue is needed to pay: the amount is the 30 gems in the player's data, added to the
    // balance taken above.
    const auto delivered = launch->DeliverPurchase(*Data);
    EXPECT_EQ(delivered.Gems, 30);
    EXPECT_EQ(Player()->UserGem, gems + 30);
    EXPECT_EQ(Player()->StashGem, 0);
    EXPECT_EQ(Player()->CurrentStylishStashId, 1) << "the chain waits for the catalogue";

    // The 24 hours are not up, so it is the purchase that ended stash 1. Its next id becomes known
    // only now, and stash 2 starts empty.
    launch->Load(1);
    EXPECT_EQ(launch->GetCurrentStylishStash()->Id, 2);
    EXPECT_EQ(Player()->StashGem, 0);
}

namespace {

/// The panel of the running stash on the screen.
class StashPanelTest : public ScreenTest, public StylishStashTest {
protected:
    // The catalogue has to be loaded into the shared service before a test shows the panel,
    // because the view does not open without a running stash.
    void SetUp() override
    {
        StylishStashTest::SetUp();
        Service = StylishStashService::Instance();
        Load();
        ASSERT_TRUE(Service->GetCurrentStylishStash());
        ShowBackdrop();
    }

    // Reads the X axis only, taking the animations to scale evenly.
    static float ScaleOf(std::string_view name) { return Scene::Find(name)->GetTransform()->LocalScale().X; }
    // The named object must carry a panel component itself; a parent's alpha is not counted.
    static float AlphaOf(std::string_view name) { return Scene::Find(name)->GetComponent<Ui::Panel>()->Alpha(); }
};

}

// Each page comes and goes by its own animation; the page on how it works reveals its steps one by one each time.
TEST_F(StashPanelTest, ThePagesComeAndGoByTheirAnimationsAndTheStepsShowOneByOne)
{
    StylishStashView::Show();
    // The checks sample moments within the animations: at 0.1 s the page is still growing, at 0.6
    // s it is at rest. Changing a duration or delay in the view may mean changing these times too.
    Play("run 0.1");
    EXPECT_LT(ScaleOf("MainPanel"), 1) << "the main page pops in";
    Play("run 0.5");
    EXPECT_FLOAT_EQ(ScaleOf("MainPanel"), 1);
    EXPECT_EQ(TextOf("BuyBtnText"), "2.99 Buy") << "without a store's answer, the configured price as it stands";

    Tap("InfoBtn");
    Play("run 0.05");
    EXPECT_TRUE(IsVisible("MainPanelTitle")) << "the main page leaves by its own animation first";
    Play("run 0.4");
    EXPECT_FALSE(IsVisible("MainPanelTitle"));
    ASSERT_TRUE(IsVisible("InfoPanelCloseBtn"));
    EXPECT_GT(AlphaOf("TitleCanvasGroup"), 0) << "the title comes first";
    EXPECT_LT(ScaleOf("Step3"), 0.5f);
    EXPECT_LT(AlphaOf("PurseDescriptionCanvasGroup"), 0.5f);
    // About 1.05 s after the tap the first step is at full size, while the third has yet to reach
    // half.
    Play("run 0.6");
    EXPECT_NEAR(ScaleOf("Step1"), 1, 0.01f);
    EXPECT_LT(ScaleOf("Step3"), 0.5f) << "one after the other";
    Shot("stash-rules-revealing");
    // By now some 2.5 s have passed, enough for the last step and the closing description to
    // finish.
    Play("run 1.5");
    for (const char* shown : {"Step1", "Arrow1", "Step2", "Arrow2", "Step3"})
        EXPECT_NEAR(ScaleOf(shown), 1, 0.01f) << shown;
    for (const char* group : {"TitleCanvasGroup", "ContentCanvasGroup", "Step1TextCanvasGroup", "Step2TextCanvasGroup",
                              "Step3TextCanvasGroup", "PurseDescriptionCanvasGroup"})
        EXPECT_NEAR(AlphaOf(group), 1, 0.01f) << group;
    Shot("stash-rules-revealed");

    Tap("InfoPanelCloseBtn");
    Play("run 0.5");
    EXPECT_FALSE(IsVisible("InfoPanelCloseBtn"));
    ASSERT_TRUE(IsVisible("MainPanelTitle"));
    Play("run 0.5");
    EXPECT_FLOAT_EQ(ScaleOf("MainPanel"), 1);

    // Again, from the start.
    Tap("InfoBtn");
    // Step3 ended the first visit at full size, so a small scale here proves that the page was
    // reset and not just shown again.
    Play("run 0.5");
    EXPECT_LT(ScaleOf("Step3"), 0.5f);
    // Closed while the steps are still being revealed; the main page must come back all the same,
    // with its buttons in reach.
    Tap("InfoPanelCloseBtn");
    Play("run 1");
    ASSERT_TRUE(IsVisible("ItemInfoBtn"));
    Tap("ItemInfoBtn");
    // This wait covers both the main page leaving and the start of the gift page's pop-in, so it
    // must end before that page is at full size.
    Play("run 0.25");
    ASSERT_TRUE(IsVisible("ItemPanelCloseBtn"));
    EXPECT_LT(ScaleOf("ItemPanel"), 1) << "the gift page pops in";
    Play("run 0.5");
    EXPECT_FLOAT_EQ(ScaleOf("ItemPanel"), 1);
    Tap("ItemPanelCloseBtn");
    Play("run 0.6");
    EXPECT_TRUE(IsVisible("MainPanelTitle"));
    Tap("CloseBtn");
    Settle();
    EXPECT_FALSE(IsVisible("MainPanelTitle"));
}
