#include "app/GameController.h"
#include "engine/scene/SceneObject.h"
#include "features/settings/SettingsViewModel.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "net/NetworkManager.h"
#include "services/platform/NotificationController.h"
#include "services/platform/PolljoyService.h"
#include "simulation/CharacterService.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

namespace {

/// The settings over the game controller, the sound and the notices that they write, on a real save.
class SettingsTest : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        StartGame();
        ShowBackdrop();
    }

    void StartGame()
    {
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->SoundService = New<Korrin::Services::SoundService>();
        Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
        const auto notices = SceneObject::Create("NotificationController");
        notices->Tag = "NotificationController";
        Notices = notices->AddComponent<NotificationController>();
        RunFrames(1);
        // The tick would reach for the boutique, which this test has none of.
        Game->EnableGameTick(false);
    }

    Ptr<SettingsViewModel> Open()
    {
        const auto settings = Show<SettingsViewModel>();
        Settle();
        return settings;
    }

    Handle<GameController> Game;
    Handle<NotificationController> Notices;
};

TEST_F(SettingsTest, TheSoundSwitchesAreStoredAndSurviveARelaunch)
{
    auto settings = Open();
    EXPECT_TRUE(settings->MusicOn);
    EXPECT_TRUE(settings->SoundOn);
    Tap("MusicToggle");
    Tap("SoundToggle");
    Settle();
    Shot("settings-sound-off");
    EXPECT_FALSE(Game->SoundService->MusicOn());
    EXPECT_FALSE(Game->SoundService->SFXOn());
    EXPECT_EQ(UserConfigService::Instance()->GetInt("MusicOn", -1), 0);

    // The next launch reads them back from the preferences' own file.
    Relaunch();
    Reopen();
    StartGame();
    settings = New<SettingsViewModel>(Data);
    EXPECT_FALSE(settings->MusicOn);
    EXPECT_FALSE(settings->SoundOn);
    settings->MusicOn = true;
    EXPECT_TRUE(Game->SoundService->MusicOn());
    EXPECT_FALSE(Game->SoundService->SFXOn());
}

TEST_F(SettingsTest, FirstAndAllStockNoticesExcludeEachOther)
{
    const auto settings = Open();
    Tap("AdvancedButton");
    Settle();
    EXPECT_TRUE(settings->FirstStockNotification);
    EXPECT_FALSE(settings->AllStockNotification);
    settings->AllStockNotification = true;
    EXPECT_FALSE(Notices->IsScheduleFirstStockNotification());
    EXPECT_FALSE(settings->FirstStockNotification);
    settings->FirstStockNotification = true;
    EXPECT_FALSE(Notices->IsScheduleAllStockNotification());
    settings->FirstStockNotification = false;
    EXPECT_FALSE(Notices->IsScheduleAllStockNotification());
    EXPECT_FALSE(Notices->IsScheduleFirstStockNotification());
    Shot("settings-advanced");
}

TEST_F(SettingsTest, PanelsSwitchAndTheCreditsHoldTheScreenOpenOnce)
{
    const auto settings = Open();
    Tap("AdvancedButton");
    Settle();
    EXPECT_TRUE(IsVisible("ConfirmGemToggle"));
    EXPECT_FALSE(IsVisible("MusicToggle"));
    Tap("AdvancedBackButton");
    Settle();
    EXPECT_TRUE(IsVisible("MusicToggle"));
    EXPECT_TRUE(TextOf("VersionNumberLabel").starts_with("Version "));

    settings->ShowCreditsPage();
    EXPECT_TRUE(settings->DoClose());
    EXPECT_FALSE(settings->ShowCredits);
    Settle();
    EXPECT_TRUE(IsVisible("MusicToggle"));
    Game->IsSettingPanelShowing = true;
    Tap("CloseButton");
    Settle();
    EXPECT_FALSE(IsVisible("MusicToggle"));
    EXPECT_FALSE(Game->IsSettingPanelShowing);
}

// The title is a hidden way to ask the poll service for a poll; with no poll service it does nothing.
TEST_F(SettingsTest, TheTitleAsksForAPollWhenThereIsAPollService)
{
    Open();
    Tap("SettingsTitleButton");
    RunFrames(3);
    EXPECT_TRUE(IsVisible("MusicToggle"));

    using Vessa::Services::Polljoy::IPolljoyService;
    const auto polls = New<IPolljoyService>();
    ServiceContainer::Register<IPolljoyService>(polls);
    int answers = 0;
    const auto subscription = polls->PollNotAvailable.Subscribe([&](auto) { ++answers; });
    Tap("SettingsTitleButton");
    RunFrames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(IsVisible("MusicToggle"));
}

}
