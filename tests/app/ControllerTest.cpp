#include "app/GameController.State.h"
#include "app/boot/BootConfiguration.h"
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserCharacterWornItem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "features/events/ChicChoiceDetailView.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/SeasonPassPopups.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "features/settings/AlertView.h"
#include "features/settings/BubbleAlertView.h"
#include "features/store/BoosterRewardView.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/time/GameTime.h"
#include "foundation/time/TimeManager.h"
#include "kits/widgets/Panel.h"
#include "net/NetworkManager.h"
#include "runtime/Log.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/SystemInfo.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "ui/framework/light/LoadingView.h"
#include "ui/framework/light/UIViewController.h"

#include <gmock/gmock.h>
#include <mutex>

namespace {

class ControllerTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
    }

    Handle<GameController> Game;
};

// The season pass's and the growth fund's panels lie on the overlay, under an alert, a bubble, a booster's reward or
// the loading sign, which lie on top of everything.
TEST_F(ControllerTest, TheEventsPanelsLieUnderTheAlertsAndTheLoadingSign)
{
    const auto views = newframework::UIViewController::Instance();
    const std::pair<const std::type_info*, bool> cases[] = {
        {&typeid(SeasonPass::SeasonPassUI), true},
        {&typeid(SeasonPass::SeasonPassClaimRewardUI), true},
        {&typeid(SeasonPass::SeasonPassNewTierUI), true},
        {&typeid(SeasonPass::SeasonNewUI), true},
        {&typeid(EventGrowthFundNewTierView), true},
        {&typeid(EventGrowthFundHowToPlayUIView), true},
        {&typeid(ChicChoiceDetailView), true},
        {&typeid(AlertView), false},
        {&typeid(BubbleAlertView), false},
        {&typeid(BoosterRewardView), false},
        {&typeid(LoadingView), false},
    };
    for (const auto& [type, isOverlay] : cases)
        EXPECT_EQ(views->IsUIOverlayLayer(*type), isOverlay) << TypeName(*type);
}

// An object brought to the front draws above every panel that shows: a hidden panel, on a disabled component or an
// inactive object, does not lift it further.
TEST_F(ControllerTest, BringToFrontRaisesAnObjectAboveEveryPanelThatShows)
{
    const auto panelAt = [](const char* name, int depth) {
        const auto panel = SceneObject::Create(name)->AddComponent<Ui::Panel>();
        panel->SetDepth(depth);
        return panel;
    };
    const auto popup = panelAt("Popup", 0);
    Game->BringToFront(popup->GetObject());
    EXPECT_EQ(popup->Depth(), 1) << "alone, it goes one above nothing";

    panelAt("Screen", 3);
    panelAt("Bar", 12);
    panelAt("Disabled", 40)->SetEnabled(false);
    panelAt("Inactive", 60)->GetObject()->SetActive(false);
    Game->BringToFront(popup->GetObject());
    EXPECT_EQ(popup->Depth(), 1 + 13);
}

// The main thread, which makes the quest service, is never kept waiting for it: before the start-up has made it, the
// answer is none.
TEST_F(ControllerTest, TheMainThreadReadsTheQuestServiceWithoutWaiting)
{
    EXPECT_FALSE(Game->QuestService());
    const auto quests = New<Korrin::Services::QuestService>(Data);
    Game->SetQuestService(quests);
    EXPECT_EQ(Game->QuestService(), quests);
}

// A scene without a dialog or transparency camera is told of by name, and the start goes on with the cameras it has.
TEST_F(ControllerTest, AMissingCameraIsLoggedByNameAndTheStartGoesOn)
{
    Spawn(R"(<Object tag="MainCamera"><Camera/></Object>)");
    Spawn(R"(<UiRoot><UiCamera tag="UICamera"/></UiRoot>)");
    Spawn(
        R"(<Object class="OrthographicCameraSetup"><Object id="Camera"><Camera/><ScreenCapturer/></Object><Object id="CharacterRoot"/></Object>)");
    std::mutex guard;
    std::vector<std::string> errors;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        const std::scoped_lock lock(guard);
        if (entry.Kind == LogKind::Error)
            errors.push_back(entry.Text);
    });
    ASSERT_NO_THROW(GameController::State::FindCameras(*Game));
    ASSERT_TRUE(AwaitInRealTime([&] {
        const std::scoped_lock lock(guard);
        return errors.size() >= 2;
    }));
    EXPECT_TRUE(Game->MainCamera);
    EXPECT_TRUE(Game->ScreenCapturer);
    EXPECT_FALSE(Game->DialogCamera);
    EXPECT_FALSE(Game->RenderTransparentCamera);
    const std::scoped_lock lock(guard);
    EXPECT_THAT(errors, testing::IsSupersetOf({"DialogCamera null", "RenderTransparentCamera null"}));
}

// A step of the tick that throws ends that step alone: the fault is kept, and the tick steps on 0.1 s later, so the
// sales, timers and shoppers go on for the rest of the session.
TEST_F(ControllerTest, AStepOfTheTickThatThrowsEndsThatStepAlone)
{
    RunFrames(1);
    const DateTime now = TimeManager::Instance()->CurrentTime();
    Vessa::GameTime::Calculate(0, now, now);
    Game->MaxInitCount = Game->InitCount = 1;
    int steps = 0;
    Game->AddGameTickAction("throws first", [&](float) {
        if (++steps == 1)
            throw std::runtime_error("the first step fails");
    });
    RunSeconds(1);
    Game->RemoveGameTickAction("throws first");
    EXPECT_GE(steps, 8) << "the tick goes on after the failed step";
    EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("the first step fails (in the game tick)")));
}

// Nothing steps before the start-up's loads have ended; a key registered twice keeps its second action, and an unknown
// key goes without a word. A call delayed by three frames runs on the third pass, once; one delayed by none on the
// next.
TEST_F(ControllerTest, TheTickWaitsForTheStartAndAFrameDelayRunsOnItsPassOnce)
{
    RunFrames(1);
    const DateTime now = TimeManager::Instance()->CurrentTime();
    Vessa::GameTime::Calculate(0, now, now);
    std::vector<std::string> ran;
    Game->AddGameTickAction("tick", [&](float) { ran.push_back("first"); });
    Game->AddGameTickAction("tick", [&](float) { ran.push_back("second"); });
    Game->RemoveGameTickAction("no such key");
    RunSeconds(0.5);
    EXPECT_TRUE(ran.empty()) << "the start-up has not ended";
    Game->MaxInitCount = Game->InitCount = 1;
    RunSeconds(0.5);
    Game->RemoveGameTickAction("tick");
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(std::ranges::count(ran, "first"), 0);

    int delayed = 0, next = 0;
    Game->DelayFrame(3, [&] { ++delayed; });
    Game->DelayFrame(0, [&] { ++next; });
    RunFrames(1);
    EXPECT_EQ(next, 1);
    RunFrames(1);
    EXPECT_EQ(delayed, 0);
    RunFrames(1);
    EXPECT_EQ(delayed, 1);
    RunFrames(5);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(next, 1);
}

// A malformed list in the general settings cuts its first reading short; the second reading, after the A/B tests and
// the dated extensions, applies its first keys and the texture switch again.
TEST_F(ControllerTest, TheSecondReadingOfTheGeneralSettingsAppliesTheirFirstKeysAgain)
{
    const auto configuration = Vessa::WebService::BundleUpdateServiceConfiguration::Instance();
    configuration->SetData(Json::Parse(
        R"({"general_setting": {"update_quest_reward_ids": "1,x", "enable_2018_xmas": true,
            "texture_quality_control": true, "enable_google_play_game_button": true, "customer_spawn_limit": "7"}})"));
    BootConfiguration::Apply(*Game, false);
    configuration->SetData(Json::Parse("{}"));
    EXPECT_TRUE(Game->Is2018XmasEnabled);
    EXPECT_TRUE(Game->TextureQualityControl);
    EXPECT_FALSE(Game->EnableGooglePlayGameButton) << "read only once, after the malformed list";
    EXPECT_EQ(Game->CustomerSpawnLimit, 7);
}

// A restore from the cloud reads the configuration again in the same start: each list holds what it names, once.
TEST_F(ControllerTest, ASecondReadingOfTheConfigurationLeavesEachListAsItNames)
{
    const auto configuration = Vessa::WebService::BundleUpdateServiceConfiguration::Instance();
    configuration->SetData(Json::Parse(
        R"({"general_setting": {"update_quest_reward_ids": "4001,4002"},
            "DailyItemSpecialUI": {"enabled": true, "brandId": "3", "files": "frame.png"},
            "ExtendQuestDate": {"enabled": true, "ids": "7", "date": "2030-01-01"}})"));
    BootConfiguration::Apply(*Game, false);
    BootConfiguration::Apply(*Game, false);
    configuration->SetData(Json::Parse("{}"));
    EXPECT_EQ(Game->UpdateQuestRewardIds, (std::vector<int>{4001, 4002}));
    EXPECT_EQ(Game->DailyItemImageFilesList, std::vector<std::string>{"frame.png"}) << "no background picture";
    EXPECT_EQ(Game->ExtendQuestIds, std::vector<int>{7});
}

// A rollout counts from the device's number, 0 to 99: it reaches the devices below its share, and a share of 100
// reaches every device.
TEST_F(ControllerTest, ARolloutReachesTheDevicesBelowItsShare)
{
    const auto configuration = Vessa::WebService::BundleUpdateServiceConfiguration::Instance();
    const int device = Game->DeviceIdNum();
    const std::pair<int, bool> cases[] = {{0, false}, {device, false}, {device + 1, true}, {100, true}};
    for (const auto& [share, isOn] : cases) {
        Game->DailySpecialFeature = Game->EableVideoAdByRemote = !isOn;
        configuration->SetData(Json::Parse(fmt::format(
            R"({{"daily_limited_config": {{"enabled": "true", "rollout_control": "{0}"}},
                "video_ad_customer": {{"enabled": "true", "rollout_control": "{0}"}}}})",
            share)));
        BootConfiguration::Apply(*Game, false);
        EXPECT_EQ(Game->DailySpecialFeature, isOn) << "share " << share << ", device " << device;
        EXPECT_EQ(Game->EableVideoAdByRemote, isOn) << "share " << share << ", device " << device;
    }
    configuration->SetData(Json::Parse("{}"));
}

// A blocked device stays blocked though it is also a development device; otherwise the features follow the
// development devices and then the patch numbers listed, this build's being 0 (version 1.0.0).
TEST_F(ControllerTest, TheSocialFeaturesFollowTheListedDevicesAndPatchNumbers)
{
    const auto configuration = Vessa::WebService::BundleUpdateServiceConfiguration::Instance();
    const std::string device = Vessa::SystemInfo::DeviceUniqueIdentifier();
    struct Case {
        std::string Lists;
        bool IsEnabled;
        bool IsMaintain;
    };
    const Case cases[] = {
        {fmt::format(R"(, "blocked_device_id": "x,{0}", "development_device": "{0}")", device), false, true},
        {fmt::format(R"(, "development_device": "x,{0}", "version_enable": "5")", device), true, false},
        {R"(, "version_enable": "3,0")", true, false},
        {R"(, "version_enable": "3")", false, false},
        {R"(, "version_enable": "")", false, false},
        {"", true, false},
    };
    for (const Case& test : cases) {
        Game->IsSocialFeatureEnabled = !test.IsEnabled;
        configuration->SetData(Json::Parse(R"({"social": {"enabled": true, "is_maintain": false)" + test.Lists + "}}"));
        BootConfiguration::Apply(*Game, false);
        EXPECT_EQ(Game->IsSocialFeatureEnabled, test.IsEnabled) << test.Lists;
        EXPECT_EQ(Game->IsMaintain, test.IsMaintain) << test.Lists;
    }
    configuration->SetData(Json::Parse("{}"));
}

// A switch that the text turns on is never turned off by it, one set to the value is; a spawn limit of 0 is no limit.
TEST_F(ControllerTest, TheGeneralSettingsSwitchAsTheirKindSays)
{
    const auto configuration = Vessa::WebService::BundleUpdateServiceConfiguration::Instance();
    Game->EnableProfileClientButton = Game->TextureQualityControl = true;
    Game->UseCustomerSpawnLimit = false;
    configuration->SetData(Json::Parse(R"({"general_setting": {"enable_profile_client": "false",
        "texture_quality_control": false, "customer_spawn_limit": "0"}})"));
    BootConfiguration::Apply(*Game, false);
    configuration->SetData(Json::Parse("{}"));
    EXPECT_TRUE(Game->EnableProfileClientButton);
    EXPECT_FALSE(Game->TextureQualityControl);
    EXPECT_FALSE(Game->UseCustomerSpawnLimit);
    EXPECT_EQ(Game->CustomerSpawnLimit, 20);
}

// Of the video-ad items' prices a text that is no number counts 0; of the rewarded ads' settings it changes nothing. A
// table switched off, and the early deals of another version, change nothing at all.
TEST_F(ControllerTest, TheRemoteAdAndDealSettingsApplyWhereTheyMayAndAsTheirKindSays)
{
    const auto configuration = Vessa::WebService::BundleUpdateServiceConfiguration::Instance();
    const auto read = [&](const std::string& dealVersion) {
        configuration->SetData(Json::Parse(R"({
            "daily_special_video_ads_item_config": {"enabled": true, "ticket_replace": "many", "unlock_with_gem": 12},
            "rewarded_ads_shown_config": {"enabled": true, "SellFasterGems": "many", "TipsGems": "30", "TipsMax": "0.5",
                                          "EnableBoostTips": false},
            "challenge_config": {"enabled": false, "is_challenge_maintain": true},
            "deal_config_by_version": {"enabled": true, "version_number": ")" +
                                           dealVersion + R"(", "show_all_deal_early": true, "deal_ids": "4,9"}})"));
        Game->GetConfig();
        configuration->SetData(Json::Parse("{}"));
    };
    Game->TicketReplaceForUnlockingVideoAdsItem = 5;
    read("1.0");
    EXPECT_EQ(Game->TicketReplaceForUnlockingVideoAdsItem, 0);
    EXPECT_EQ(Game->GemsForUnlockingVideoAdsItem, 12);
    EXPECT_EQ(Game->SellFasterGems, 20);
    EXPECT_EQ(Game->TipsGems, 30);
    EXPECT_FLOAT_EQ(Game->TipsMax, 0.5f);
    EXPECT_FALSE(Game->EnableBoostTips);
    EXPECT_FALSE(Game->IsChallengeMaintain);
    EXPECT_FALSE(Game->ShowAllDealEarlyForReview) << "the deals of version 1.0, not of 1.0.0";
    EXPECT_TRUE(Game->UnlockEarlyDealIds.empty());
    read("1.0.0");
    EXPECT_TRUE(Game->ShowAllDealEarlyForReview);
    EXPECT_EQ(Game->UnlockEarlyDealIds, (std::vector<int>{4, 9}));
}

/// The level gates of the game data, each under its key.
class FeatureGatesTest : public PlayerDataTest {
protected:
    using Key = DB::GeneralConfigType;

    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (const Key key : {Key::UnlockQuestPin, Key::UnlockQuestThisCity, Key::UnlockWatchVideo,
                              Key::UnlockLevelDailySpecial, Key::MysteryBoxUnlockLevel})
            Add<DB::GeneralConfig>([key](auto& row) { row.Key = EnumName(key); });
        StartPlayer();
        Game = SceneObject::Create("Game")->AddComponent<GameController>();
        Game->UserDataService = Data;
    }

    void Configure(Key key, const std::string& value)
    {
        std::ranges::find(Data->GeneralConfigList(), EnumName(key), &DB::GeneralConfig::Key)->get()->Value = value;
    }

    Handle<GameController> Game;
};

// A gate of a whole number above 0 is read once; one of 0 or less opens at level 1 and is read again at the next
// question, while one that is no number opens at level 1 for good.
TEST_F(FeatureGatesTest, ALevelGateIsReadAgainOnlyWhileItHoldsNoLevel)
{
    const std::pair<Key, int (GameController::*)() const> gates[] = {
        {Key::UnlockQuestPin, &GameController::UnlockQuestPinLevel},
        {Key::UnlockQuestThisCity, &GameController::UnlockQuestThisCityLevel},
    };
    for (const auto& [key, gate] : gates) {
        SCOPED_TRACE(EnumName(key));
        const auto level = [&, gate = gate] { return ((*Game).*gate)(); };
        Configure(key, "0");
        EXPECT_EQ(level(), 1);
        Configure(key, "7");
        EXPECT_EQ(level(), 7) << "0 was no level to keep";
        Configure(key, "9");
        EXPECT_EQ(level(), 7);
    }
    Configure(Key::UnlockWatchVideo, "soon");
    EXPECT_EQ(Game->UnlockWatchAdLevel(), 1);
    Configure(Key::UnlockWatchVideo, "7");
    EXPECT_EQ(Game->UnlockWatchAdLevel(), 1) << "what is no number is taken as level 1 once and for all";
}

// Daily specials open at level 4 and mystery boxes at level 2 when the game data leaves their levels empty; without
// the feature, daily specials stay shut at every level. The VIP feature shows from level 3, or from the first point.
TEST_F(FeatureGatesTest, EmptyLevelsOpenFeaturesAtTheirDefaults)
{
    Game->DailySpecialFeature = true;
    for (const int level : {1, 2, 3, 4, 30}) {
        Player()->UserLevel = level;
        EXPECT_EQ(Game->IsDailySpecialLocked(), level < 4) << level;
        EXPECT_EQ(Game->IsMysteryLocked(), level < 2) << level;
        EXPECT_EQ(Game->IsVIPFeatureEnabled(), level >= 3) << level;
    }
    Game->DailySpecialFeature = false;
    EXPECT_TRUE(Game->IsDailySpecialLocked());

    Player()->UserLevel = 1;
    Player()->UserVIP_Pt = 1;
    EXPECT_TRUE(Game->IsVIPFeatureEnabled());
    Configure(Key::UnlockLevelDailySpecial, "6");
    Configure(Key::MysteryBoxUnlockLevel, "5");
    EXPECT_EQ(Game->DailySpecialUnlockLevel(), 6);
    EXPECT_EQ(Game->MysteryUnlockLevel(), 5);
}

// An old save is brought up to date once: a split make-up item becomes its two new ones, on no one any more; the
// starter make-up that took its place is put on the player's own figure; the old level cap's XP stops short of the
// next level; worn bags come off; and a buyer's spending is estimated from the VIP points.
class UpgradeTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (const int id : {1452, 1527, 8013, 8319, 8696, 8698})
            Add<DB::Item>([&](auto& item) { item.ItemId = id, item.CategoryId = 30; });
        Add<DB::Item>([&](auto& item) { item.ItemId = 900, item.CategoryId = DB::Category::BagsId; });
        Add<DB::LevelConfig>([](auto& level) { level.UserLevel = 60, level.RequireXp = 5000; });
        StartPlayer();
        Game = SceneObject::Create("Game")->AddComponent<GameController>();
        Game->UserDataService = Data;
    }

    Handle<GameController> Game;
};

TEST_F(UpgradeTest, AnOldSaveIsUpgradedOnceAndOnlyOnce)
{
    const auto config = UserConfigService::Instance();
    for (const char* key :
         {UserConfigKey::makeup_upgrade_2_46, UserConfigKey::bag_remove_2_58, UserConfigKey::iap_usd_amount_2_73})
        config->DeleteKey(key);
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 1452);
    Data->AddUserWormItem(2, 1452);
    Data->AddUserWormItem(1, 1527);
    Data->AddUserWormItem(2, 900);
    Player()->UserLevel = 60;
    Player()->UserXp = 12;
    Player()->UserVIP_Pt = 50;
    Player()->Save();
    Data->UserStatLogger()->TotalIAPUsd = 0.0f;

    Game->OnUpgrade();
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 8575));
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 8684));
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 1452));
    std::multiset<std::pair<int, int>> worn;
    for (const auto& row : Database->Connection()->Table<DB::UserCharacterWornItem>().ToList())
        worn.emplace(row->UserCharacterId, row->ItemId);
    EXPECT_EQ(worn, (std::multiset<std::pair<int, int>>{{1, 8013}, {1, 8319}, {1, 8696}, {1, 8698}}));
    EXPECT_EQ(Player()->UserXp, 4999);
    EXPECT_FLOAT_EQ(Data->UserStatLogger()->TotalIAPUsd.Get(), 5);

    Player()->UserXp = 12;
    Data->UserStatLogger()->TotalIAPUsd = 0.0f;
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 1452);
    Game->OnUpgrade();
    EXPECT_EQ(Player()->UserXp, 12) << "each step runs once";
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 1452));
    EXPECT_FLOAT_EQ(Data->UserStatLogger()->TotalIAPUsd.Get(), 0);
}

// A split of the make-up that the save refuses part way leaves the save as it was and the step unmarked, so that the
// next start splits it whole: the old item's unlock gone there while it stayed worn would be passed over for good.
TEST_F(UpgradeTest, AMakeUpSplitThatCannotBeSavedRunsWholeAtTheNextStart)
{
    const auto config = UserConfigService::Instance();
    config->DeleteKey(UserConfigKey::makeup_upgrade_2_46);
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 1452);
    Data->AddUserWormItem(2, 1452);
    const auto wornOld = [&] {
        return Database->Connection()->ExecuteScalar<int>(
            "select count(*) from user_character_worn_item where item_id = 1452");
    };
    {
        const RefusedCommits refused(Data, {"user_character_worn_item"});
        EXPECT_THROW(Game->OnUpgrade(), SQLite::SQLiteException);
    }
    EXPECT_FALSE(config->HasKey(UserConfigKey::makeup_upgrade_2_46));
    EXPECT_EQ(wornOld(), 1);

    Reopen();
    StartPlayer();
    Game->UserDataService = Data;
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 1452));
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 8575));
    Game->OnUpgrade();
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 8575));
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 8684));
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 1452));
    EXPECT_EQ(wornOld(), 0);
}

} // namespace
