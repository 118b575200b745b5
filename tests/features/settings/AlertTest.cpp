#include "app/GameController.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/settings/AlertFactory.h"
#include "features/settings/BubbleAlertView.h"
#include "net/NetworkManager.h"
#include "runtime/time/Clock.h"
#include "support/game/ScreenTest.h"

class AlertTest : public ScreenTest {
protected:
    void SetUp() override
    {
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
        RunFrames(1);
        Game->EnableGameTick(false);
        ShowBackdrop();
    }

    std::function<void()> Note(std::string text)
    {
        return [this, text] { Answers += text; };
    }

    Handle<GameController> Game;
    Ptr<BaseViewModel> Asker = New<BaseViewModel>();
    std::string Answers;
};

TEST_F(AlertTest, AlertsQueueAndEachRunsItsOwnCallback)
{
    Asker->ShowAlert(AlertFactory::CreateConfirmGemSpendAlert(), [&] {
        Answers += "1";
        Asker->ShowAlert(AlertFactory::CreateComingSoonAlert(), Note("3"), Note("never"));
    });
    Asker->ShowAlert(AlertFactory::CreateExitGameAlert(), Note("never"), Note("2"));
    RunSeconds(0.5);
    Shot("alert");
    EXPECT_EQ(TextOf("AlertView/Frame/Message"), "This action will use gems.");
    EXPECT_TRUE(Game->IsAlertViewShowing);
    Tap("Frame/Button");
    Play("wait \"Exit Game?\"");
    EXPECT_TRUE(Game->IsAlertViewShowing) << "the queued alert holds off the back key and the popups";
    Play("tap 20,20\nwait \"Coming Soon\"");
    EXPECT_TRUE(Game->IsAlertViewShowing) << "so does one that a callback raised";
    Play("tap 20,20\nrun 0.2");
    EXPECT_FALSE(IsInputOn());
    Tap("Frame/Button");
    Settle();
    EXPECT_EQ(Answers, "123");
    EXPECT_FALSE(Game->IsAlertViewShowing);
}

TEST_F(AlertTest, NothingIsLeftBehind)
{
    const auto showBoth = [&] {
        Asker->ShowAlert(AlertFactory::CreateComingSoonAlert());
        BubbleAlertView::Show("Get more gems to unlock and win the prize!");
        Play("tap Frame/Button\nwait Msg\nrun 0.5");
        Shot("bubble");
        Play("gone Msg 3\nrun 0.2");
        return SceneThing::LiveCount();
    };
    const int first = showBoth();
    EXPECT_EQ(showBoth(), first);
}

TEST_F(AlertTest, BackupAges)
{
    const std::pair<double, const char*> ages[] = {
        {0, ""}, {40, "(40m ago)"}, {90, "(1h ago)"}, {1800, "(1d ago)"}, {3600, "(2d ago)"}};
    for (const auto& [minutes, text] : ages)
        EXPECT_EQ(AlertFactory::BackupAgeText(Clock::Now() - TimeSpan::FromMinutes(minutes)), text);
}
