/*
 * Drives the sign-in panel by taps against a fake platform service and checks three paths: a
 * screen that opens and is later resumed from, a sign-in that is refused, and a screen that cannot
 * open although the panel holds itself signed in. The fixture registers the fake in the
 * ServiceContainer and keeps a pointer to it, so a test can steer its answers and read back what
 * was asked of it. The end of a popup is counted through the callback given to Show.
 */
#include "controller/GameController.h"
#include "features/settings/GooglePanelViewModel.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "services/platform/GooglePlayGameServices.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/GameMessages.h"
#include "ui/mainmenu/StateService.h"

using namespace Vessa::Services::GooglePlayGameServices;

namespace {

/// A platform game service that answers sign-ins as told and keeps which screens it was asked for.
class Platform : public Object, public IGooglePlayGameServices {
public:
    // Chooses the callback that SignIn runs. A test that wants a refusal clears it before it taps.
    bool Accepts = true;
    bool IsIn = false;
    std::vector<std::string> Screens;

    void SignIn(Callback succeeded, Callback failed) override
    {
        // The state changes before the callback runs, so a handler that asks IsSignedIn from
        // inside it already gets the new answer. A refusal also ends an earlier sign-in.
        IsIn = Accepts;
        Accepts ? succeeded("player-1") : failed("No account");
    }
    void SilentSignIn(Callback succeeded, Callback failed) override { SignIn(succeeded, failed); }
    bool IsSignedIn() const override { return IsIn; }
    void SignOut() override { IsIn = false; }
    // The request is recorded without a look at IsIn, so an empty Screens proves that nobody
    // asked, not that the fake refused.
    void ShowAchievements() override { Screens.push_back("achievements"); }
    void UnlockAchievement(const std::string&, bool) override {}
    void ShowLeaderboards() override { Screens.push_back("leaderboards"); }
    void SubmitScore(const std::string&, std::int64_t, const std::string&) override {}
};

class GooglePanelTest : public ScreenTest, public PlayerDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        // The order matters: the controller is started with Data, so the player's data is set up
        // first.
        PlayerDataTest::SetUp();
        StartPlayer();
        StartGameController(Data, [this](GameController& game) {
            ServiceContainer::Register<IGooglePlayGameServices>(Service);
            ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
            game.QoxaGooglePlayGameServices = New<Korrin::Services::QoxaGooglePlayGameServices>();
        });
        ShowBackdrop();
    }

    Ptr<Platform> Service = New<Platform>();
    int Closed = 0;
};

TEST_F(GooglePanelTest, APlatformScreenHidesThePanelUntilTheGameResumes)
{
    // The callback runs when the popup reports its end, so Closed counts closings and a second
    // report would show as 2.
    const auto panel = Show<GooglePanelViewModel>({}, [this](const Value&) { ++Closed; });
    ASSERT_TRUE(panel);
    Shot("google-panel");
    EXPECT_TRUE(IsVisible("SignInLabel"));
    EXPECT_FALSE(IsVisible("SignOutLabel"));

    // Signing in first, on the way to the leaderboards.
    Tap("LeaderboardButton");
    // One tap covers both steps here: the fake answers inside SignIn, so signing in and opening
    // the leaderboards fit in these few frames.
    RunFrames(4);
    EXPECT_TRUE(panel->IsSignedIn);
    EXPECT_FALSE(IsVisible("Frame"));
    EXPECT_EQ(Service->Screens, std::vector<std::string>{"leaderboards"});
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::LOADING);

    // Stands in for the player's return from the platform's screen. Until this message the frame
    // stays hidden and the status stays LOADING.
    Messenger::Publish(ResumeGameMessage{});
    RunFrames(4);
    EXPECT_TRUE(IsVisible("Frame"));
    EXPECT_TRUE(IsVisible("SignOutLabel"));
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_EQ(Service->Screens.size(), 1u) << "the resume opens nothing again";

    Tap("AchievementButton");
    RunFrames(4);
    // The list still holds the earlier request, so it now reads leaderboards, achievements and
    // only the last entry is compared.
    EXPECT_EQ(Service->Screens.back(), "achievements");
    Messenger::Publish(ResumeGameMessage{});
    RunFrames(4);

    Tap("SignInOutButton");
    Play("wait \"Signed Out\"");
    // Checked while the alert is still up: the sign-out has happened before the player answers it.
    EXPECT_FALSE(panel->IsSignedIn);
    EXPECT_FALSE(Service->IsIn);
    Play("tap AlertView/Frame/Button\ngone \"Signed Out\"");
    EXPECT_TRUE(IsVisible("SignInLabel"));

    Tap("CloseButton");
    Settle();
    EXPECT_EQ(Closed, 1) << "the popup queue goes on";
}

TEST_F(GooglePanelTest, AFailedSignInSaysSoAndOpensNothing)
{
    Service->Accepts = false;
    const auto panel = Show<GooglePanelViewModel>({}, [this](const Value&) { ++Closed; });
    ASSERT_TRUE(panel);
    Tap("AchievementButton");
    Play("wait \"Can't Login\"\nrun 0.5");
    Shot("google-panel-failed");
    RunFrames(4);
    EXPECT_TRUE(Service->Screens.empty());
    EXPECT_FALSE(panel->IsSignedIn);
    // SUCCESS says only that the loading has ended; here it follows a sign-in that failed.
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_TRUE(IsVisible("Frame"));
    // Either answer to the alert leaves the panel for the boutique.
    Play("tap AlertView/Frame/Button\ngone \"Can't Login\"\ngone LeaderboardButton");
    // The popup queue goes on once the panel has slid away.
    EXPECT_TRUE(RunUntil([&] { return Closed == 1; }));
    EXPECT_EQ(Closed, 1);
}

TEST_F(GooglePanelTest, AScreenThatCannotOpenBringsThePanelBack)
{
    const auto panel = Show<GooglePanelViewModel>({}, [this](const Value&) { ++Closed; });
    ASSERT_TRUE(panel);
    Tap("SignInOutButton");
    RunFrames(4);
    // The rest needs a panel that believes it is signed in, or the tap below would take the
    // sign-in path instead.
    ASSERT_TRUE(panel->IsSignedIn);
    // The platform lets the player go behind the panel's back, so the screen has nothing to show.
    Service->IsIn = false;
    Tap("LeaderboardButton");
    RunFrames(6);
    EXPECT_TRUE(Service->Screens.empty());
    EXPECT_TRUE(IsVisible("Frame"));
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    // The label shows that the panel has dropped its outdated state and follows the service again.
    EXPECT_TRUE(IsVisible("SignInLabel"));
}

}
