#include "bundles/progress/IStateAndProgress.h"
#include "controller/GameController.h"
#include "engine/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "foundation/config/UserConfigService.h"
#include "kits/widgets/Label.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "services/analytics/UserStatLogger.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>
#include <thread>

using Vessa::WebService::BundleErrorType;
using Vessa::WebService::ProgressState;

namespace {

/// A download that has failed for a given reason.
class FailedDownload : public Vessa::WebService::IStateAndProgress {
public:
    FailedDownload(BundleErrorType error, int64_t requiredBytes) : _error(error), _requiredBytes(requiredBytes) {}

    ProgressState State() const override { return ProgressState::Error; }
    float Progress() override { return 0.5f; }
    BundleErrorType ErrorType() const override { return _error; }
    std::string GetErrorMessage() const override { return "failed"; }
    int64_t GetDiskSpaceRequired() const override { return _requiredBytes; }
    bool IsSpaceAvailableEnough() const override { return _error != BundleErrorType::NotEnoughDiskSpace; }

private:
    BundleErrorType _error;
    int64_t _requiredBytes;
};

/// The game controller over a real save, hearing of failed downloads from a download's worker, as the bundle service
/// tells of them.
class DownloadFailureTest : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        RunFrames(1);
        Game->EnableGameTick(false);
        ShowBackdrop();
    }

    static void FromWorker(const std::function<void()>& report)
    {
        std::thread worker(report);
        worker.join();
    }

    Handle<GameController> Game;
};

/// A full disk is told once between two level-ups, however many downloads fail on it; the counter that says so is the
/// save's, and is written on the main thread, not on the worker that heard of the failure.
TEST_F(DownloadFailureTest, AFullDiskIsNotedOnceOnTheMainThread)
{
    FailedDownload full(BundleErrorType::NotEnoughDiskSpace, 12'345'678);
    FromWorker([&] {
        GameController::OnBundleDownloadErrorCallback(full);
        GameController::OnBundleDownloadErrorCallback(full);
    });
    const auto statistics = Data->UserStatLogger();
    EXPECT_EQ(statistics->TotalDiskFullPopups.Get(), 0);
    EXPECT_FALSE(UserConfigService::Instance()->GetBool("IsDiskFullUser"));

    RunFrames(2);
    EXPECT_EQ(statistics->TotalDiskFullPopups.Get(), 1);
    EXPECT_TRUE(UserConfigService::Instance()->GetBool("IsDiskFullUser"));

    // Any other failure only leaves its line in the log.
    statistics->TotalDiskFullPopups = 0;
    FailedDownload offline(BundleErrorType::InternetConnection, 0);
    FromWorker([&] { GameController::OnBundleDownloadErrorCallback(offline); });
    RunFrames(2);
    EXPECT_EQ(statistics->TotalDiskFullPopups.Get(), 0);
}

struct RecoveryFailure {
    BundleErrorType Error;
    std::string Title;
    std::string Message;
};

class RecoveryFailureTest : public DownloadFailureTest, public testing::WithParamInterface<RecoveryFailure> {};

/// A failed recovery shows its alert, chosen by the reason, once the main thread runs; whatever closes it quits.
TEST_P(RecoveryFailureTest, EndsTheGameThroughItsAlert)
{
    FailedDownload failed(GetParam().Error, 12'345'678);
    FromWorker([&] { GameController::OnRecoveryDownloadBundleErrorCallback(failed); });
    EXPECT_FALSE(IsVisible("AlertView/Frame/Box/Title"));
    Play("wait AlertView/Frame/Box/Title");
    EXPECT_EQ(TextOf("AlertView/Frame/Box/Title"), GetParam().Title);
    EXPECT_EQ(TextOf("AlertView/Frame/Message"), GetParam().Message);
    RunSeconds(0.5);
    Shot("recovery-failed-" + EnumName(GetParam().Error));
    // No word is left alone on the message's last line.
    for (const auto& label : Scene::FindAll<Ui::Label>()) {
        if (label->Name() != "Message" || !label->GetObject()->IsActiveInHierarchy())
            continue;
        const std::string shown = label->ShownText();
        const auto lastLine = shown.substr(shown.rfind('\n') == std::string::npos ? 0 : shown.rfind('\n') + 1);
        EXPECT_TRUE(lastLine == shown || lastLine.find(' ') != std::string::npos) << shown;
    }
    EXPECT_FALSE(Application::IsQuitRequested());
    Tap("AlertView/Frame/Button");
    EXPECT_TRUE(Application::IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(ByReason, RecoveryFailureTest,
                         testing::Values(RecoveryFailure{BundleErrorType::InternetConnection,
                                                         "Connection Failed - 6001B",
                                                         "Please check the network and make sure it is on."},
                                         RecoveryFailure{BundleErrorType::NotEnoughDiskSpace, "Disk Full - 6002",
                                                         "Please clear 12.35MB more of space to Play"},
                                         RecoveryFailure{BundleErrorType::Unknown, "Unexpected Error - 6003",
                                                         "Unexpected Error 6003. Please restart your game."}));

}
