#include "backend/Server.h"
#include "controller/GameController.h"
#include "device/Desktop.h"
#include "device/Device.h"
#include "device/SignIn.h"
#include "engine/Application.h"
#include "engine/RealTimeHold.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestService.h"
#include "features/settings/SettingsViewModel.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "kits/binding/ServiceContainer.h"
#include "net/HttpRequest.h"
#include "net/NetworkStatus.h"
#include "runtime/Log.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/FacebookService.h"
#include "services/platform/LocalAccountSignIn.h"
#include "services/platform/NotificationController.h"
#include "services/platform/PolljoyService.h"
#include "services/platform/SystemInfo.h"
#include "social/DynamoDBService.h"
#include "social/StandardCloudBackupManager.h"
#include "social/UserProfile.h"
#include "support/engine/Pixels.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/viewkit/UILayer.h"

#include <gmock/gmock.h>
#include <mutex>

using Korrin::Services::FacebookService;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

/// The settings over the game controller, the sound and the notices that they write, on a real save.
class SettingsTest : public ScreenTest, public PlayerDataTest, public GameControllerTest {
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
        StartGameController(Data, [this](GameController& game) {
            game.SoundService = New<Korrin::Services::SoundService>();
            const auto notices = SceneObject::Create("NotificationController");
            notices->Tag = "NotificationController";
            Notices = notices->AddComponent<NotificationController>();
            Facebook = New<FacebookService>();
            ServiceContainer::Register<FacebookService>(Facebook);
        });
    }

    Ptr<SettingsViewModel> Open()
    {
        const auto settings = Show<SettingsViewModel>();
        Settle();
        return settings;
    }

    Handle<NotificationController> Notices;
    Ptr<FacebookService> Facebook;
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

TEST_F(SettingsTest, EachGameSwitchWritesItsOwnSettingOfTheGameAndReadsItBack)
{
    const auto settings = Open();
    using Switch = ComputedProperty<bool> SettingsViewModel::*;
    using Setting = bool (GameController::*)() const;
    const std::pair<Switch, Setting> switches[] = {
        {&SettingsViewModel::ConfirmGemPurchase, &GameController::ConfirmGemSpend},
        {&SettingsViewModel::ConfirmCoinPurchase, &GameController::ConfirmCoinSpend},
        {&SettingsViewModel::ConfirmGemSlotPurchase, &GameController::ConfirmGemSlotPurchase},
        {&SettingsViewModel::ConfirmQuickSell, &GameController::ConfirmQuickSell},
        {&SettingsViewModel::ConfirmGemLookPurchases, &GameController::ConfirmGemLookPurchases},
        {&SettingsViewModel::ConfirmOrderUnlock, &GameController::ConfirmOrderUnlock},
        {&SettingsViewModel::ConfirmExpandToggle, &GameController::ConfirmExpandToggle},
        {&SettingsViewModel::NoFurnitureToSellNotification, &GameController::NoFurnitureToSellNotify},
        {&SettingsViewModel::RemoveFurnitureWithStock, &GameController::RemoveFurnitureWithStock},
    };
    const auto read = [&] {
        std::vector<bool> values;
        for (const auto& entry : switches)
            values.push_back(((*Game).*entry.second)());
        return values;
    };
    for (std::size_t index = 0; index < std::size(switches); ++index) {
        const Switch which = switches[index].first;
        auto expected = read();
        EXPECT_EQ((*settings.*which).Get(), expected[index]);
        *settings.*which = !expected[index];
        expected[index] = !expected[index];
        EXPECT_EQ(read(), expected) << "switch " << index << " changes its own setting and no other";
        EXPECT_EQ((*settings.*which).Get(), expected[index]);
    }
}

/// The statistics events that the settings send, as "name key=value ...".
class EventRecorder : public Object, public Vessa::Diagnostics::IStatisticsCollectable {
public:
    using Parameters = Vessa::Diagnostics::EventParameters;
    void LogIAP(const std::string&, Vessa::Diagnostics::IapState, Vessa::Diagnostics::IapType, const Parameters&,
                const std::string&) override
    {
    }
    void LogApplicationLaunched(const Parameters&, LaunchCallback) override {}
    void LogSession() override {}
    void LogLevelUp(int, const Parameters&) override {}
    void LogEvent(const std::string& eventName, const Parameters& parameters) override
    {
        std::string line = eventName;
        for (const auto& [key, value] : parameters)
            line += fmt::format(" {}={}", key, value.ToString());
        Events.push_back(line);
    }

    std::vector<std::string> Events;
};

// The video-offer setting always reads off, so the switch opens off; a tap switches it on on screen and the next one
// off again, each telling the statistics what it set.
TEST_F(SettingsTest, TheVideoOfferSwitchOpensOffAndKeepsWhatThePlayerSets)
{
    const auto recorder = New<EventRecorder>();
    const auto statistics = New<Korrin::Services::StatisticsService>();
    statistics->StatisticsCollectables = {recorder};
    ServiceContainer::Register<Korrin::Services::StatisticsService>(statistics);
    UserConfigService::Instance()->SetBool(UserConfigKey::EnableVideoAdFeature, true);

    const auto settings = Open();
    Tap("AdvancedButton");
    Settle();
    EXPECT_FALSE(IsLit("EnableVideoAd"));
    Tap("EnableVideoAd");
    Settle();
    EXPECT_TRUE(IsLit("EnableVideoAd"));
    Tap("EnableVideoAd");
    Settle();
    EXPECT_FALSE(IsLit("EnableVideoAd"));
    EXPECT_FALSE(UserConfigService::Instance()->GetBool(UserConfigKey::EnableVideoAdFeature));
    std::erase_if(recorder->Events, [](const std::string& line) { return !line.starts_with("enable_video_ad"); });
    EXPECT_EQ(recorder->Events,
              (std::vector<std::string>{"enable_video_ad status=True", "enable_video_ad status=False"}));

    Tap("EnableVideoAd");
    Settle();
    Tap("CloseButton");
    Settle();
    Open();
    Tap("AdvancedButton");
    Settle();
    EXPECT_FALSE(IsLit("EnableVideoAd")) << "built again, the switch shows the setting as it reads";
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

// The panel slides up from below and down on its way out; the dim over the screen behind it must not slide with it,
// or its edge sweeps across the screen as a band.
TEST_F(SettingsTest, TheDimCoversTheWholeScreenWhileThePanelSlides)
{
    Open();
    const Image still = Graphics::CaptureScreen();
    // The screen's root holds the dim and the panel's frame, which holds the main panel.
    const auto panel = Scene::Find("MainPanel");
    ASSERT_TRUE(panel);
    panel->GetTransform()->Parent()->Parent()->SetLocalPosition(Vector3::Down * (ViewKit::UILayer::Size().Y / 2));
    const Image halfway = Graphics::CaptureScreen();
    // Rows from the top of the screen, above where the panel's own box now begins.
    for (const int y : {20, 200, 340}) {
        const int row = still.Height - 1 - y;
        EXPECT_TRUE(Looks(halfway.At(20, row), still.At(20, row).ToColor())) << y << " from the top";
    }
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

// The social login, the backups and the restore.

/// What the last look-up of the backups found.
class BackupTest : public SettingsTest {
protected:
    void TearDown() override
    {
        StandardCloudBackupManager::BackupDataList.reset();
        StandardCloudBackupManager::HighestLevelData = Json();
        SettingsTest::TearDown();
    }

    /// The error lines that mention `word`, from any thread, while it is held.
    class Errors {
    public:
        explicit Errors(std::string word)
            : _listening(Log::Written().Subscribe([this, word = std::move(word)](const LogEntry& entry) {
                  if (entry.Kind != LogKind::Error || entry.Text.find(word) == std::string::npos)
                      return;
                  const std::scoped_lock lock(_mutex);
                  _texts.push_back(entry.Text);
              }))
        {
        }
        std::vector<std::string> Texts()
        {
            const std::scoped_lock lock(_mutex);
            return _texts;
        }

    private:
        std::mutex _mutex;
        std::vector<std::string> _texts;
        Subscription _listening;
    };

    static void Found(int level, DateTime uploaded)
    {
        const Json record = Json::Table({{"user_level", std::to_string(level)},
                                         {"upload_time", uploaded.ToString("yyyy-MM-dd HH:mm:ss")},
                                         {"backup_path", "device-9/backup.zip"}});
        StandardCloudBackupManager::BackupDataList = std::vector<Json>{record};
        StandardCloudBackupManager::HighestLevelData = record;
    }
};

TEST_F(BackupTest, TheLastBackupIsToldByItsAge)
{
    Player()->UserLevel = 3;
    EXPECT_EQ(New<SettingsViewModel>(Data)->LastBackUpTime.Get(), "Not Yet");
    const std::pair<TimeSpan, const char*> ages[] = {
        {TimeSpan::FromMinutes(90), "1h30m ago"},
        {TimeSpan::FromSeconds(25), "1m ago"},
        {TimeSpan(2, 3, 4, 0), "2d3h4m ago"},
        {TimeSpan::FromMinutes(59), "59m ago"},
    };
    for (const auto& [age, text] : ages) {
        Found(4, Clock::SteadyUtcNow() - age);
        EXPECT_EQ(New<SettingsViewModel>(Data)->LastBackUpTime.Get(), text);
    }
}

TEST_F(BackupTest, TheRestoreButtonShowsOnlyForABackupAheadOfThePlayer)
{
    Player()->UserLevel = 3;
    for (const auto& [level, shows] : {std::pair{0, false}, std::pair{3, false}, std::pair{4, true}}) {
        if (level > 0)
            Found(level, Clock::SteadyUtcNow() - TimeSpan::FromHours(2));
        const auto settings = Open();
        EXPECT_FALSE(IsVisible("RestoreButton")) << "not before the advanced panel is opened";
        Tap("AdvancedButton");
        Settle();
        EXPECT_EQ(IsVisible("RestoreButton"), shows) << level;
        if (shows) {
            EXPECT_EQ(TextOf("RestoreLabel"), "Restore progress");
            Shot("settings-restore");
        }
        Tap("CloseButton");
        Settle();
    }
}

TEST_F(BackupTest, ARestoreWhoseDownloadFailsLeavesTheSaveOpenAndSaysSo)
{
    Player()->UserLevel = 3;
    Found(6, Clock::SteadyUtcNow() - TimeSpan::FromHours(2));
    const auto settings = Open();
    Tap("AdvancedButton");
    Settle();
    Tap("RestoreButton");
    Play("wait \"Restore Game Progress?\"");
    EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::HasSubstr("Cloud save - level 6"));
    Tap("Frame/Button");
    Play("wait AlertView/Frame/Message");
    Shot("settings-restore-failed");
    EXPECT_TRUE(Database->IsConnected());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(settings->LoadStatus.Get(), LoadingStatus::SUCCESS);
}

/// An unpacked backup as the download leaves it: the save, the preferences in both forms and a stray file.
class InstallTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        ServiceContainer::Register<Korrin::Services::StatisticsService>(New<Korrin::Services::StatisticsService>());
        Prefs()->Save();
        SQLite::DatabaseFile::Copy(Paths()->GetSecureDocumentPath("playerPrefs.db"), Backup / "playerPrefs.db");
        SQLite::DatabaseFile::Copy(Paths()->GetSecureDocumentPath("user.db"), Backup / "user.db");
        // The player has gone on since the backup.
        Player()->UserLevel = 4;
        Player()->Save();
        File::WriteAllText(Backup / "playerPrefs.txt", R"({"from": "the backup"})");
        File::WriteAllText(Backup / "notes.txt", "not the game's");
    }

    TemporaryFolder Backup;
};

TEST_F(InstallTest, ABackupReplacesTheSaveAndThePreferencesAndQuits)
{
    const auto settings = Open();
    settings->InstallBackup(Backup.Path());
    EXPECT_EQ(File::ReadAllBytes(Paths()->GetSecureDocumentPath("user.db")), File::ReadAllBytes(Backup / "user.db"));
    EXPECT_EQ(File::ReadAllText(Paths()->GetSecureDocumentPath("playerPrefs.txt")), R"({"from": "the backup"})");
    EXPECT_FALSE(File::Exists(Paths()->GetSecureDocumentPath("notes.txt")));
    EXPECT_TRUE(UserConfigService::Instance()->GetBool(UserConfigKey::RecoveryMode));
    EXPECT_EQ(UserConfigService::Instance()->GetString(UserConfigKey::Device_ID),
              Vessa::SystemInfo::DeviceUniqueIdentifier());
    // The restored save opens at the next start: the game ends at once.
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(InstallTest, ADamagedBackupIsRefusedInWordsAndTheSaveIsKept)
{
    const Bytes save = File::ReadAllBytes(Paths()->GetSecureDocumentPath("user.db"));
    Bytes damaged = File::ReadAllBytes(Backup / "user.db");
    // The header of the first table's page no longer reads.
    std::fill_n(damaged.begin() + 4096, 16, uint8_t{0xff});
    File::WriteAllBytes(Backup / "user.db", damaged);
    const auto settings = Open();
    settings->InstallBackup(Backup.Path());
    EXPECT_EQ(File::ReadAllBytes(Paths()->GetSecureDocumentPath("user.db")), save);
    EXPECT_FALSE(File::Exists(Paths()->GetSecureDocumentPath("playerPrefs.txt")));
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(Database->IsConnected());
    Play("wait \"Backup Damaged\"\nrun 1");
    EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::HasSubstr("kept as it was"));
    Shot("settings-restore-damaged");
}

TEST_F(InstallTest, AFileThatCannotBeCopiedInstallsNothingAndTheGameGoesOn)
{
    const Bytes save = File::ReadAllBytes(Paths()->GetSecureDocumentPath("user.db"));
    // The preferences cannot be put beside the player's: a folder holds their place.
    Directory::Create(Paths()->GetSecureDocumentPath("playerPrefs.txt.restored"));
    const auto settings = Open();
    settings->InstallBackup(Backup.Path());
    EXPECT_EQ(File::ReadAllBytes(Paths()->GetSecureDocumentPath("user.db")), save);
    EXPECT_FALSE(File::Exists(Paths()->GetSecureDocumentPath("playerPrefs.txt")));
    EXPECT_FALSE(UserConfigService::Instance()->GetBool(UserConfigKey::RecoveryMode));
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(Database->IsConnected());
    Play("wait AlertView/Frame/Message");
}

TEST_F(BackupTest, TheLoginCaption)
{
    struct Case {
        const char* UserId;
        const char* LinkedId;
        const char* StoredId;
        bool IsLoggedIn;
        const char* Word;
        const char* StoredAfter;
    };
    const Case cases[] = {
        {"UserId", "none", "none", true, "Sign In", "none"},
        {"UserId", "none", "fb-1", false, "Sign Out", "fb-1"},
        {"u-7", "fb-1", "fb-1", false, "Sign In", "fb-1"},
        {"u-7", "fb-1", "fb-1", true, "Sign Out", "fb-1"},
        {"u-7", "none", "fb-1", true, "Sign Out", "fb-1"},
        // A stored login that is another profile's than this game's is let go.
        {"u-7", "fb-2", "fb-1", true, "Sign In", "none"},
    };
    const auto settings = New<SettingsViewModel>(Data);
    for (const Case& test : cases) {
        DynamoDBService::MyUserProfile()->user_id = test.UserId;
        DynamoDBService::MyUserProfile()->facebook_id = test.LinkedId;
        Facebook->SetFacebookId(test.StoredId);
        settings->UpdateFacebookConnect(test.IsLoggedIn);
        EXPECT_EQ(settings->FacebookConnect.Get(), fmt::format("{} (Backup & Transfer)", test.Word))
            << test.UserId << " " << test.LinkedId << " " << test.StoredId;
        EXPECT_EQ(Facebook->FacebookId(), test.StoredAfter);
    }
}

// With no connection the login cannot happen: the button says that it needs the network and changes nothing.
TEST_F(BackupTest, ALoginWithNoConnectionSaysSoAndLeavesTheLinkAsItWas)
{
    const auto settings = Open();
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign In (Backup & Transfer)");
    Shot("settings-backup");
    Tap("FacebookLoginButton");
    Play("wait \"Please check the network.\" 3");
    EXPECT_NE(settings->LoadStatus.Get(), LoadingStatus::LOADING);
    EXPECT_EQ(Facebook->FacebookId(), "none");
    EXPECT_FALSE(Facebook->OnLogInSuceeded);
    Play("tap \"Okay\"\ngone \"Please check the network.\" 3\nrun 0.1");
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign In (Backup & Transfer)");
    EXPECT_TRUE(CanTap("FacebookLoginButton"));
}

// Online, a sign-in that fails tells its reason and logs an error; one whose server could not be reached says to
// check the network on a device with no way to the servers. On one that has a way, whose servers did not answer (the
// settings' own look-up to a closed port marks them away), the network may be fine: the button says what the social
// features say of a request that failed, before asking for the account. One that the player called off says nothing,
// to the player or among the errors.
TEST_F(BackupTest, AFailedLoginTellsWhyAndACancelledOneIsQuiet)
{
    const auto reachability = Vessa::Net::NetworkStatus::NetworkReachability.load();
    Game->IsSocialFeatureEnabled = true;
    constexpr auto Away = "Sorry it didn't work this time - please try again later.";
    struct Case {
        std::string Reason;
        bool HasAWay;
        const char* Alert;
    };
    const Case cases[] = {
        {"No account", false, "Sign In Failed"},
        {std::string(SignIn::UnreachableMessage), false, "Please check the network."},
        {std::string(SignIn::UnreachableMessage), true, Away},
        {std::string(SignIn::CancelledMessage), false, nullptr},
    };
    const std::string offline = Application::Settings().BackendUrl;
    for (const auto& [reason, hasAWay, alert] : cases) {
        bool asked = false;
        SignIn::SetProvider(SignIn::Service::Facebook, [reason, &asked](const auto& answer) {
            asked = true;
            answer({false, "", reason});
        });
        SetBackend(hasAWay ? "http://127.0.0.1:9" : offline);
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
        const auto settings = Open();
        if (hasAWay)
            ASSERT_TRUE(RunUntil([] { return !Vessa::Net::HttpRequest::IsInternetConnectionAvailable(); }, 10));
        Errors errors("login");
        Tap("FacebookLoginButton");
        RunFrames(3);
        for (const char* shown : {"Sign In Failed", "Please check the network.", Away})
            EXPECT_EQ(IsVisible(fmt::format("\"{}\"", shown)), alert && std::string_view(alert) == shown)
                << reason << " " << shown;
        EXPECT_EQ(asked, !hasAWay) << reason;
        EXPECT_EQ(errors.Texts(),
                  alert && asked ? std::vector<std::string>{"login failure!!! " + reason} : std::vector<std::string>{})
            << reason;
        EXPECT_NE(settings->LoadStatus.Get(), LoadingStatus::LOADING) << reason;
        EXPECT_EQ(Facebook->FacebookId(), "none") << reason;
        if (alert)
            Play(fmt::format("tap \"Okay\"\ngone \"{}\" 3", alert));
        Tap("CloseButton");
        Settle();
    }
    SignIn::SetProvider(SignIn::Service::Facebook, {});
    SetBackend(offline);
    Vessa::Net::NetworkStatus::NetworkReachability = reachability;
}

// Online but with the social features off, which the start leaves so when it finds no server, the login could never
// be linked: the button says so at once, asks for no account and leaves no loading behind, as the profile does.
TEST_F(BackupTest, ALoginWhileTheSocialFeaturesAreOffSaysSoBeforeAskingForTheAccount)
{
    const auto reachability = Vessa::Net::NetworkStatus::NetworkReachability.load();
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
    int asked = 0;
    SignIn::SetProvider(SignIn::Service::Facebook, [&asked](const auto& answer) {
        ++asked;
        answer({true, "fb-1", "", "Mira Sol"});
    });
    const auto settings = Open();
    Tap("FacebookLoginButton");
    Play("wait \"Connection Failed - 7001\" 3\nrun 1");
    Shot("settings-sign-in-social-off");
    EXPECT_EQ(asked, 0);
    EXPECT_NE(settings->LoadStatus.Get(), LoadingStatus::LOADING);
    EXPECT_EQ(Facebook->FacebookId(), "none");
    EXPECT_FALSE(Facebook->OnLogInSuceeded);
    Play("tap \"Okay\"\ngone \"Connection Failed - 7001\" 3\nrun 0.1");
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign In (Backup & Transfer)");
    SignIn::SetProvider(SignIn::Service::Facebook, {});
    Vessa::Net::NetworkStatus::NetworkReachability = reachability;
}

TEST_F(BackupTest, UnlinkingALoginWithoutASession)
{
    DynamoDBService::MyUserProfile()->user_id = "u-7";
    DynamoDBService::MyUserProfile()->facebook_id = "fb-1";
    Facebook->SetFacebookId("fb-1");
    const auto settings = Open();
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign Out (Backup & Transfer)");
    Tap("FacebookLoginButton");
    Settle();
    EXPECT_EQ(Facebook->FacebookId(), "none");
    EXPECT_EQ(UserProfile::UserId(), "");
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign In (Backup & Transfer)");
}

// The sign-in keeps the name the account goes by while the link holds, and lets it go with the link.
TEST_F(BackupTest, TheSignInKeepsTheAccountsNameWhileTheLinkHolds)
{
    SignIn::SetProvider(SignIn::Service::Facebook, [](const auto& answer) { answer({true, "fb-1", "", "Mira Sol"}); });
    Facebook->LogIn();
    Settle();
    SignIn::SetProvider(SignIn::Service::Facebook, {});
    EXPECT_EQ(Facebook->FacebookId(), "fb-1");
    EXPECT_EQ(Facebook->AccountName(), "Mira Sol");

    DynamoDBService::MyUserProfile()->user_id = "u-7";
    DynamoDBService::MyUserProfile()->facebook_id = "fb-1";
    Open();
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign Out (Backup & Transfer)");
    Shot("settings-signed-in");
    Tap("FacebookLoginButton");
    Settle();
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign In (Backup & Transfer)");
    EXPECT_EQ(Facebook->AccountName(), "");
}

// A server that has gone away by the time the name and the pass phrase are typed ends the sign-in as unreachable,
// without the exchange's words.
TEST_F(SettingsTest, ASignInWhoseServerHasGoneEndsAsUnreachable)
{
    std::string url;
    {
        TemporaryFolder server;
        url = LocalBackend::Server(0, server.Path(), server.Path()).Url();
    }
    SetBackend(url);
    std::vector<SignIn::Result> answers;
    LocalAccountSignIn::Ask([&answers](const SignIn::Result& result) { answers.push_back(result); });
    Play("wait \"Keep Your Progress\" 3\ntap TextInput\ntype Mira Sol\ntap \"Sign In\"");
    Play("wait \"Type the pass phrase of Mira Sol. A new account keeps the one that you choose now.\" 3");
    Play("tap TextInput\ntype rose garden\ntap \"Sign In\"");
    ASSERT_TRUE(RunUntil([&answers] { return !answers.empty(); }, 60));
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_FALSE(answers.front().Succeeded);
    EXPECT_EQ(answers.front().Message, SignIn::UnreachableMessage);
}

// The account's name left empty is told and asked for again; only closing the question calls the sign-in off.
TEST_F(SettingsTest, AnEmptyAccountNameIsToldAndAskedForAgain)
{
    std::vector<SignIn::Result> answers;
    LocalAccountSignIn::Ask([&answers](const SignIn::Result& result) { answers.push_back(result); });
    Play("wait \"Keep Your Progress\" 3\nrun 1\ntap \"Sign In\"");
    Play("wait \"An account needs its name: type it to keep your progress safe.\" 3\nrun 1");
    EXPECT_TRUE(answers.empty());
    Tap("CloseButton");
    Settle();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_FALSE(answers.front().Succeeded);
    EXPECT_EQ(answers.front().Message, SignIn::CancelledMessage);
}

/// The login's own profile on a real back end on loopback, which keys its profiles by device.
class LinkTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
        // As the sign-in does: the device becomes one of the login's.
        LocalBackend::Store(_server / "backend.db")
            .Run("INSERT INTO account_device (account, device) VALUES ('fb-1', ?)", {Device::Id()});
        Game->IsSocialFeatureEnabled = true;
        Game->ContestService = New<Korrin::Services::ContestService>();
    }

    void Answered()
    {
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(3);
    }

    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

TEST_F(LinkTest, TheLoginOfThisGamesOwnProfileLinksAtOnce)
{
    DynamoDBService::GetUserProfile(nullptr, "none", true, false);
    Answered();
    ASSERT_NE(DynamoDBService::MyUserProfile()->user_id, "UserId");
    const auto settings = Open();
    settings->PrepareFacebookLogin("fb-1");
    Answered();
    EXPECT_EQ(Facebook->FacebookId(), "fb-1");
    EXPECT_EQ(DynamoDBService::MyUserProfile()->facebook_id, "fb-1");
    EXPECT_EQ(TextOf("FacebookConnectLabel"), "Sign Out (Backup & Transfer)");
    EXPECT_EQ(settings->LoadStatus.Get(), LoadingStatus::SUCCESS);
}

// Before this game has a profile of its own, the login's profile is another's: with no backup of it, the player is
// offered to take it over with the progress of this device.
TEST_F(LinkTest, ALoginWithAnotherProfileAndNoBackupOffersToUploadThisProgress)
{
    for (const bool accepts : {false, true}) {
        const auto settings = Open();
        Facebook->SetFacebookId("fb-1");
        settings->PrepareFacebookLogin("fb-1");
        Answered();
        EXPECT_FALSE(IsVisible("\"CLOUD BACKUP\"")) << "the offer waits a moment";
        Play("wait \"CLOUD BACKUP\" 3\nrun 0.5");
        Shot("settings-upload-offer");
        Play(accepts ? "tap AlertView/Frame/Button" : "tap 20,20");
        Answered();
        EXPECT_EQ(Facebook->FacebookId(), accepts ? "fb-1" : "none") << accepts;
        EXPECT_EQ(TextOf("FacebookConnectLabel"),
                  fmt::format("{} (Backup & Transfer)", accepts ? "Sign Out" : "Sign In"));
        Tap("CloseButton");
        Settle();
    }
    EXPECT_NE(DynamoDBService::MyUserProfile()->user_id, "UserId") << "the profile was taken over";
}

// The login's profile lives on another device and has a backup there: the offer tells that backup's own age, and
// refusing it goes on to the upload offer.
TEST_F(LinkTest, ABackupOfTheLoginsProfileIsOfferedWithItsOwnAge)
{
    LocalBackend::Store server(_server / "backend.db");
    server.Run("INSERT INTO profile VALUES ('other-device', ?)", {Json::Table({{"user_id", "someone"},
                                                                               {"device_unique_id", "other-device"},
                                                                               {"user_level", "5"},
                                                                               {"facebook_id", "fb-1"}})
                                                                      .Serialize()});
    server.Run("INSERT INTO backup_record (device, facebook_id, user_level, path, upload_time, stamp) VALUES "
               "('other-device', 'fb-1', '5', '00.zip', '2030-05-17 06:00:00', '100')");
    const auto settings = Open();
    Errors errors("00.zip");
    Facebook->SetFacebookId("fb-1");
    settings->PrepareFacebookLogin("fb-1");
    Answered();
    Play("wait \"Restore Game Progress?\" 3\nrun 0.5");
    Shot("settings-restore-offer");
    EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::StartsWith("Cloud save - level 5 (3h ago)"));
    Play("tap 20,20");
    Play("wait \"CLOUD BACKUP\" 3");
    EXPECT_THAT(errors.Texts(), testing::IsEmpty()) << "the backup on offer is no error";
}

// The sign-in offers the account's newest backup, whatever its level: the alert names both levels, and the player
// chooses.
TEST_F(LinkTest, TheSignInOffersTheAccountsNewestBackup)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> LevelsAndStamps;
        int Offered;
    };
    Player()->UserLevel = 3;
    const int level = 3;
    const Case cases[] = {
        {"a higher level before a newer lower one", {{level + 5, 100}, {level + 5, 101}, {level + 1, 102}}, level + 1},
        {"nothing ahead of the device", {{level, 100}, {level - 1, 101}}, level - 1},
    };
    for (const Case& test : cases) {
        LocalBackend::Store server(_server / "backend.db");
        server.Run("DELETE FROM backup_record");
        server.Run("DELETE FROM profile WHERE device = 'other-device'");
        server.Run("INSERT INTO profile VALUES ('other-device', ?)",
                   {Json::Table({{"user_id", "someone"}, {"device_unique_id", "other-device"}, {"facebook_id", "fb-1"}})
                        .Serialize()});
        for (const auto& [backupLevel, stamp] : test.LevelsAndStamps)
            server.Run("INSERT INTO backup_record (device, facebook_id, user_level, path, upload_time, stamp) VALUES "
                       "('other-device', 'fb-1', ?, ?, '2030-05-17 06:00:00', ?)",
                       {std::to_string(backupLevel), fmt::format("{}.zip", stamp), std::to_string(stamp)});
        const auto settings = Open();
        Facebook->SetFacebookId("fb-1");
        settings->PrepareFacebookLogin("fb-1");
        Answered();
        Play("wait \"Restore Game Progress?\" 3");
        EXPECT_THAT(TextOf("AlertView/Frame/Message"),
                    testing::StartsWith(fmt::format("Cloud save - level {} ", test.Offered)))
            << test.Name;
        Play("tap 20,20");
        Play("wait \"CLOUD BACKUP\" 3");
        EXPECT_FALSE(IsVisible("\"Restore Game Progress?\"")) << test.Name;
        Play("tap 20,20");
        Answered();
        Tap("CloseButton");
        Settle();
    }
}

// The account's first sign-in keeps the pass phrase typed then; a device that is not yet the account's is refused
// with the server's words while it types another, is asked again, and signs in with the right one. What is typed
// shows only as dots.
TEST_F(LinkTest, TheSignInAsksForTheAccountsPassPhraseAgainUntilItIsRight)
{
    std::vector<SignIn::Result> answers;
    const auto signIn = [&](const char* phrase) {
        LocalAccountSignIn::Ask([&answers](const SignIn::Result& result) { answers.push_back(result); });
        Play("wait \"Keep Your Progress\" 3\ntap TextInput\ntype Mira Sol\ntap \"Sign In\"");
        Play("wait \"Type the pass phrase of Mira Sol. A new account keeps the one that you choose now.\" 3");
        Play(fmt::format("tap TextInput\ntype {}\nrun 0.5", phrase));
    };
    signIn("rose garden");
    EXPECT_EQ(TextOf("AlertView/Frame/TextInput/Text"),
              "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    Shot("sign-in-pass-phrase");
    Play("tap \"Sign In\"");
    Answered();
    ASSERT_EQ(answers.size(), 1U);
    ASSERT_TRUE(answers.back().Succeeded) << answers.back().Message;
    const std::string account = answers.back().UserId;

    LocalBackend::Store(_server / "backend.db").Run("DELETE FROM account_device WHERE account = ?", {account});
    signIn("roses");
    Play("tap \"Sign In\"");
    Answered();
    Play("wait \"That is not this account's pass phrase.\" 3\nrun 0.5");
    Shot("sign-in-wrong-pass-phrase");
    EXPECT_EQ(answers.size(), 1U) << "a wrong phrase is asked for again";
    Play("tap TextInput\ntype rose garden\ntap \"Sign In\"");
    Answered();
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_TRUE(answers.back().Succeeded) << answers.back().Message;
    EXPECT_EQ(answers.back().UserId, account);
}

// The back end cannot look up the backups of the login's profile: the loading ends and nothing is offered.
TEST_F(LinkTest, ABackupLookUpThatFailsEndsTheLoading)
{
    // Without its table of backups the back end answers the look-up with an error.
    LocalBackend::Store server(_server / "backend.db");
    server.Run("INSERT INTO profile VALUES ('other-device', ?)",
               {Json::Table({{"user_id", "someone"}, {"device_unique_id", "other-device"}, {"facebook_id", "fb-1"}})
                    .Serialize()});
    server.Run("DROP TABLE backup_record");
    const auto settings = Open();
    Facebook->SetFacebookId("fb-1");
    settings->LoadStatus = LoadingStatus::LOADING;
    settings->PrepareFacebookLogin("fb-1");
    Answered();
    RunFrames(60);
    EXPECT_EQ(settings->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_FALSE(IsVisible("\"Restore Game Progress?\""));
    EXPECT_FALSE(IsVisible("\"CLOUD BACKUP\""));
}

// The contact button: a mail to support, and under its reference the save, the logs and the preferences on the back
// end.
TEST_F(LinkTest, TheSupportMailSendsTheSaveAlong)
{
    std::vector<std::string> mails;
    const auto listening = Desktop::HandedOver().Subscribe([&](const std::vector<std::string>& command) {
        if (command.back().starts_with("mailto:"))
            mails.push_back(PercentEncoding::Decode(command.back()));
    });
    Prefs()->Save();
    Open();
    Tap("EmailUsButton");
    Answered();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_THAT(mails[0], testing::ContainsRegex("subject=Support Request \\(YUT[0-9]{6}\\) - "));
    const auto uploads = LocalBackend::Store(_server / "backend.db").Run("SELECT filename, data FROM support_upload");
    ASSERT_EQ(uploads.size(), 1u);
    const std::string code = uploads[0]["filename"].ToString().substr(0, 32);
    EXPECT_THAT(mails[0], testing::HasSubstr("Ref:" + code));
    const ZipReader archive(Base64::Decode(uploads[0]["data"].ToString()));
    std::vector<std::string> names;
    for (const auto& entry : archive.Entries()) {
        names.push_back(Path::FileName(entry.Name));
        if (names.back() == "ref_data")
            EXPECT_EQ(AsText(archive.Read(entry)).substr(0, 15), "SQLite format 3") << "a copy of the save";
    }
    EXPECT_THAT(names, testing::IsSupersetOf({"ref_data", "playerPrefs.db"}));
}

}
