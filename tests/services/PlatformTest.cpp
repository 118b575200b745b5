/*
 * Checks how the platform services behave when what lies behind them is missing, failing or late,
 * and how device facts are found and shared between threads. The sign-in and score tests register
 * a game service in ServiceContainer and then act through QoxaGooglePlayGameServices, so
 * registering has to come first. The container is shared by the process, which is why the Platform
 * fixture clears it after each test.
 */
#include "data/quests/Achievement.h"
#include "engine/render/Graphics.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "kits/binding/ServiceContainer.h"
#include "services/platform/GooglePlayGameServices.h"
#include "services/platform/PolljoyService.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "services/platform/SystemInfo.h"
#include "services/platform/VantorPlayerAndroid.h"
#include "services/platform/VungleService.h"
#include "support/game/FoundationTest.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>
#include <thread>

using Korrin::Services::QoxaGooglePlayGameServices;
using namespace Vessa::Services::GooglePlayGameServices;

namespace {
/// A game service whose sign-in fails at once, and counts its attempts.
class Throwing : public Object, public IGooglePlayGameServices {
public:
    int Attempts = 0;

    void SignIn(Callback, Callback) override
    {
        // Counted before the throw, so failed attempts are included. Neither callback is called:
        // the caller has to turn the exception into an answer itself.
        ++Attempts;
        throw StateError("The service has gone");
    }
    // Goes through SignIn, so that silent attempts are counted in the same number and fail in the
    // same way.
    void SilentSignIn(Callback succeeded, Callback failed) override { SignIn(succeeded, failed); }
    bool IsSignedIn() const override { return false; }
    void SignOut() override {}
    void ShowAchievements() override {}
    void UnlockAchievement(const std::string&, bool) override {}
    void ShowLeaderboards() override {}
    void SubmitScore(const std::string&, std::int64_t, const std::string&) override {}
};

class Platform : public FoundationTest {
protected:
    // What a test registers is gone before the next, which may sign in without a service.
    ~Platform() override { ServiceContainer::Clear(); }

    /// What the callbacks of one sign-in heard.
    struct Heard {
        int Succeeded = 0;
        std::vector<std::string> Failed;
    };

    // The callbacks keep a reference to "heard", so it must outlive every answer, including one
    // that comes late.
    static void SignIn(QoxaGooglePlayGameServices& game, Heard& heard)
    {
        game.SignIn([&](const std::string&) { ++heard.Succeeded; },
                    [&](const std::string& reason) { heard.Failed.push_back(reason); });
    }

    static bool ExplicitlySignedOut()
    {
        // Kept in the user's settings, where a failed automatic sign-in leaves its mark for the
        // next try.
        return UserConfigService::Instance()->GetBool(UserConfigKey::GooglePlayGameExplicitlySignOut);
    }
};
using DeviceFactsThreads = FoundationTest;

/// A game service that the player is signed in to, and that keeps what it is told.
class SignedIn : public Throwing {
public:
    bool IsSignedIn() const override { return true; }
    void UnlockAchievement(const std::string& id, bool) override { Unlocked.push_back(id); }
    void SubmitScore(const std::string& id, std::int64_t score, const std::string&) override
    {
        // Id and score are joined into one text, so a single comparison checks both.
        Scores.push_back(fmt::format("{}={}", id, score));
    }

    std::vector<std::string> Unlocked;
    std::vector<std::string> Scores;
};

class Achievements : public PlayerDataTest {};
}

TEST_F(Platform, SignInAlwaysAnswersOnceAndAFailedAutomaticOneIsNotTriedAgain)
{
    Heard missing;
    // Nothing is registered yet, and the caller must still hear exactly one failure.
    SignIn(*New<QoxaGooglePlayGameServices>(), missing);
    EXPECT_THAT(missing.Failed, testing::SizeIs(1));

    const auto throwing = New<Throwing>();
    ServiceContainer::Register<IGooglePlayGameServices>(throwing);
    const auto game = New<QoxaGooglePlayGameServices>();
    Heard thrown;
    SignIn(*game, thrown);
    EXPECT_THAT(thrown.Failed, testing::ElementsAre("The service has gone"));
    EXPECT_EQ(thrown.Succeeded, 0);

    // The explicit sign-in was attempt 1 and this is attempt 2. Its failure sets the flag, and the
    // second automatic call sees the flag and does not reach the service, so the count stays at 2.
    game->AutoSignInGooglePlay();
    EXPECT_TRUE(ExplicitlySignedOut());
    game->AutoSignInGooglePlay();
    EXPECT_EQ(throwing->Attempts, 2);
}

TEST_F(Platform, EachSignInOfTheDeviceServiceHearsItsOwnAnswerOnly)
{
    const auto device = New<GooglePlayGameServices>();
    ServiceContainer::Register<IGooglePlayGameServices>(device);
    const auto game = New<QoxaGooglePlayGameServices>();
    Heard first;
    Heard second;
    SignIn(*game, first);
    SignIn(*game, second);
    // The second sign-in must not fail the first, and no failure is delivered from within the call
    // itself.
    EXPECT_TRUE(first.Failed.empty());
    RunFrames(2);
    // A success raised after both were already answered must reach neither of them, nor count as
    // being signed in.
    device->Authenticated.Raise(true, "late");
    // Two failures in all and one of them the first caller's leaves exactly one for the second.
    EXPECT_EQ(first.Failed.size() + second.Failed.size(), 2);
    EXPECT_THAT(first.Failed, testing::SizeIs(1));
    EXPECT_EQ(first.Succeeded + second.Succeeded, 0);
    EXPECT_FALSE(game->IsSignedIn());
}

TEST_F(DeviceFactsThreads, WorkersSeeTheFactsThatTheMainThreadFound)
{
    std::atomic<bool> stop = false;
    // Given its full size before the threads start and not resized after, because each thread
    // holds a reference to its own entry.
    std::vector<std::string> seen(4);
    std::vector<std::jthread> readers;
    for (std::string& last : seen)
        // Each reads at least once, and its last reading comes after the facts were found, however late it starts.
        readers.emplace_back([&] {
            do
                last = fmt::format("{}|{}|{}|{}", Vessa::SystemInfo::GraphicsDeviceName(),
                                   Vessa::SystemInfo::MaxTextureSize(), Vessa::SystemInfo::DeviceUniqueIdentifier(),
                                   Vessa::SystemInfo::SystemMemorySize());
            while (!stop);
        });
    // Runs while the readers are reading, which is the overlap under test.
    Vessa::SystemInfo::Init();
    const std::string known =
        fmt::format("{}|{}|{}|{}", Vessa::SystemInfo::GraphicsDeviceName(), Vessa::SystemInfo::MaxTextureSize(),
                    Vessa::SystemInfo::DeviceUniqueIdentifier(), Vessa::SystemInfo::SystemMemorySize());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    // Joins the readers, so their last readings are complete before they are compared.
    readers.clear();
    EXPECT_FALSE(Vessa::SystemInfo::GraphicsDeviceName().empty());
    EXPECT_GT(Vessa::SystemInfo::SystemMemorySize(), 0);
    for (const std::string& last : seen)
        EXPECT_EQ(last, known);
}

TEST_F(Platform, TheGraphicsFactsComeFromTheDriver)
{
    using Vessa::SystemInfo;
    SystemInfo::Init();
    const GraphicsInfo& driver = Graphics::Info();
    // A software driver has the machine's memory for its own; a card's driver says how much it has, or nothing.
    if (driver.IsSoftware)
        EXPECT_EQ(SystemInfo::GraphicsMemorySize(), Device::MemoryMegabytes());
    else
        EXPECT_GE(SystemInfo::GraphicsMemorySize(), 0);
    EXPECT_GE(driver.ApiLevel, 30);
    EXPECT_GE(SystemInfo::GraphicsShaderLevel(), 35);
    EXPECT_TRUE(SystemInfo::Supports3DTextures());
    EXPECT_TRUE(SystemInfo::SupportsInstancing());
    EXPECT_GE(SystemInfo::SupportedRenderTargetCount(), 4);
    EXPECT_EQ(SystemInfo::GraphicsPixelFillrate(), 0);
    EXPECT_EQ(SystemInfo::NpotSupport(), SystemInfo::NPOTSupport::Full);
    EXPECT_EQ(SystemInfo::DeviceType(), DeviceType::Desktop);

    // The level is the number after "API-", and it must stand alone: "33" followed by a space is
    // taken, "4x" is not. Anything without a proper number gives -1.
    for (const auto& [text, level] : std::vector<std::pair<std::string, int>>{
             {"Android OS 13 / API-33 (TP1A)", 33}, {"Linux 6.1", -1}, {"API-", -1}, {"API-4x", -1}})
        EXPECT_EQ(Vessa::VantorPlayerAndroid::ParseSdkVersion(text), level) << text;
    EXPECT_EQ(Vessa::VantorPlayerAndroid::GetSdkVersion(), -1);
    Vessa::VantorPlayerAndroid::HideNavigationUI();
}

TEST_F(Achievements, ACatchUpUnlocksTheLevelsReachedAndScoresGoOnlyToASignedInPlayer)
{
    // Added out of order on purpose: the unlocking below is expected in rising order of level.
    for (const int level : {20, 5, 10})
        Add<DB::Achievement>([&](auto& row) {
            row.AchievementId = level;
            row.TriggerType = DB::Achievement::TriggerLevelUp;
            row.VariableN = level;
            row.GoogleAchievementIdStr = fmt::format("level{}", level);
        });
    StartPlayer();
    Player()->UserLevel = 12;

    // This service says that nobody is signed in, so the first score must go nowhere; it is not
    // kept for the service registered next either, as only one score is found at the end.
    const auto signedOut = New<Throwing>();
    ServiceContainer::Register<IGooglePlayGameServices>(signedOut);
    New<QoxaGooglePlayGameServices>()->SubmitDailySalesHighScores(900);

    const auto platform = New<SignedIn>();
    ServiceContainer::Register<IGooglePlayGameServices>(platform);
    const auto game = New<QoxaGooglePlayGameServices>();
    // At level 12 the catch-up unlocks 5 and 10 but not 20. Level 20 appears only through the
    // direct call that follows.
    game->CheckUnlockableAchievements();
    game->UnlockLevelUpAchievement(20);
    game->SubmitDailySalesHighScores(900);
    EXPECT_THAT(platform->Unlocked, testing::ElementsAre("level5", "level10", "level20"));
    EXPECT_THAT(platform->Scores, testing::ElementsAre("QoxaGameProjectds1=900"));
}

TEST_F(Platform, OfflineNoPollIsAvailableAndOnlyAListenerAsksForTheGamesBackground)
{
    const auto polls = New<Vessa::Services::Polljoy::PolljoyService>();
    int notAvailable = 0;
    const auto listening = polls->PollNotAvailable.Subscribe([&](Polls::Status) { ++notAvailable; });
    polls->GetPoll({.Level = 1000, .Tags = "AFTERIAP"});
    // The answer is not given inside GetPoll but in a later frame, so a caller is never called
    // back in the middle of its own request.
    EXPECT_EQ(notAvailable, 0);
    RunFrames(2);
    EXPECT_EQ(notAvailable, 1);

    // Without a listener there is nobody to draw a background, so the answer is false. Once one
    // listens, both calls answer true, though it is told only once for the two of them.
    EXPECT_FALSE(polls->PJShowCustomBackground(true));
    int backgrounds = 0;
    const auto drawing = polls->PollShowCustomBackground.Subscribe([&] { ++backgrounds; });
    EXPECT_TRUE(polls->PJShowCustomBackground(false));
    EXPECT_TRUE(polls->PJShowCustomBackground(true));
    EXPECT_EQ(backgrounds, 1);

    polls->AutoShowPoll = true;
    std::vector<int> ready;
    const auto readying = polls->PollIsReady.Subscribe([&](const auto& found) { ready.push_back(found.at(0).PollId); });
    polls->PJPollIsReady({{.PollId = 7, .VirtualAmount = 5}});
    EXPECT_THAT(ready, testing::ElementsAre(7));
}

TEST(VideoServices, TheSecondVideoServiceKeepsItsSettingsAndShowsNothing)
{
    Vessa::Services::VungleService vungle;
    vungle.Init("app", {"rewarded", "interstitial"});
    EXPECT_THAT(vungle.PlacementIds, testing::ElementsAre("rewarded", "interstitial"));
    vungle.LoadAd();
    vungle.PlayAd("rewarded");
    bool finished = false;
    // The callback is registered but must stay silent through the events that follow, as no video
    // is shown.
    vungle.OnAdFinish([&] { finished = true; });
    vungle.OnAdStartedEvent("rewarded");
    vungle.adPlayableEvent("rewarded", true);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(vungle.isAdInited);
    // Init alone does not make the service ready; this event does.
    vungle.OnInitializeEvent();
    EXPECT_TRUE(vungle.isAdInited);
}
