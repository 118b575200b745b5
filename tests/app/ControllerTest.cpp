#include "app/GameController.State.h"
#include "app/boot/BootConfiguration.h"
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "controller/GameController.h"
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
#include "net/NetworkManager.h"
#include "runtime/Log.h"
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

}
