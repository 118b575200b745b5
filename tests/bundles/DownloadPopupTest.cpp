/*
 * Runs the download popup in a real scene, with its view model fed by a figure whose progress the
 * tests set by hand. Starting a download hands the model a figure and an action; over the
 * following frames the popup shows the figure's share, and at a share of 1 it hides and the action
 * runs. Errors take another path: a state change on the figure's bundle progress writes to the
 * error log at once, which the second test listens to.
 */
#include "bundles/DownloadProgressView.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "kits/widgets/Panel.h"
#include "runtime/Log.h"
#include "simulation/DialogCharacter.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

using Korrin::Services::DialogCharacter;
using Korrin::Services::DialogPosition;

namespace {

/// The popup from the shipped template over a figure's head, whose card lies on a panel of depth 7.
class DownloadPopup : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        ShowBackdrop();
        const auto camera = Scene::Find("UI Root (UI)/Camera");
        // The card lies off the centre and its head is nested two boxes deep, so the popup has to
        // find both the position and the panel's depth from the target itself.
        const auto card = Spawn(R"(<Panel depth="7" x="-200" y="80"><Box><Box id="Head" size="40"/></Box></Panel>)",
                                camera->GetTransform());
        Popup = Instantiate(Resources::Require<SceneObject>(DownloadProgressView::TemplatePath), camera->GetTransform())
                    ->GetComponent<DownloadProgressView>();
        ASSERT_TRUE(Popup);
        Popup->TargetGO = Scene::Find("Head");
        Popup->SetViewModel(Model);
        // The spawner and the package service are empty, so nothing is loaded for this figure and
        // its progress changes only when a test sets it.
        Figure = New<DialogCharacter>(1, DialogCharacter::Spawner{}, Handle<Korrin::Services::AssetVornService>{}, Data,
                                      DialogPosition::Profile, DialogCharacter::Quality{});
    }
    void TearDown() override { PlayerDataTest::TearDown(); }

    const Ptr<DownloadProgressViewModel> Model = New<DownloadProgressViewModel>();
    Handle<DownloadProgressView> Popup;
    Ptr<DialogCharacter> Figure;
};

}

TEST_F(DownloadPopup, ShowsTheShareOverItsTargetAndFinishesOnceWhenAllHasArrived)
{
    EXPECT_FALSE(IsVisible("ProgressText")) << "hidden until a download starts";
    int finished = 0;
    Figure->DownloadProgress = 0.4567f;
    Model->StartLoadAvatarItems(Figure, [&] { ++finished; });
    RunFrames(5);
    // A share of 0.4567 is shown as a percentage with two decimals; the share of 0 further down
    // appears as a bare "0%".
    EXPECT_EQ(TextOf("ProgressText"), "45.67%");
    // The card's panel has depth 7, and 7 + 2 = 9 draws the popup in front of it.
    EXPECT_EQ(Popup->SelfPanel->Depth(), 9) << "two above the target's deepest panel";
    EXPECT_NEAR(Popup->SelfContainer->GetTransform()->Position().X, Popup->TargetGO->GetTransform()->Position().X,
                0.01);
    Shot("download-progress");

    Figure->DownloadProgress = 1;
    RunFrames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Model->IsDownloading);
    EXPECT_FALSE(IsVisible("ProgressText"));
    // The share is still 1 during these frames, so an action that ran on each frame rather than
    // once would be counted again.
    RunFrames(5);
    EXPECT_EQ(finished, 1);

    Figure->DownloadProgress = 0;
    // Adds 10 instead of 1 to tell the two actions apart: the count staying at 1 after the hide
    // shows that neither the new action nor the old one ran.
    Model->StartLoadAvatarItems(Figure, [&] { finished += 10; });
    RunFrames(2);
    EXPECT_EQ(TextOf("ProgressText"), "0%") << "a new download replaces the action and shows again";
    Model->HideDownlaodCommand.Execute();
    RunFrames(2);
    EXPECT_FALSE(IsVisible("ProgressText"));
    EXPECT_EQ(finished, 1);
}

TEST_F(DownloadPopup, ABundleErrorWritesItsFourLinesToTheErrorLogAndThePopupStays)
{
    const auto bundles = New<Vessa::WebService::BundleDownloadProgress>(true);
    // The bundle progress is on the figure before the model starts with it, so that its errors are
    // heard from the start.
    Figure->BundleDownloadProgress = bundles;
    Model->StartLoadAvatarItems(Figure, [] {});
    RunFrames(2);
    const std::string shown = TextOf("ProgressText");
    std::vector<std::string> errors;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Error)
            errors.push_back(entry.Text);
    });
    bundles->SetState(Vessa::WebService::ProgressState::Error);
    // No frame runs between the state change and this check, so the line has to be written during
    // the change itself. It is an ASSERT because the next lines index the list.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0], DownloadProgressViewModel::ErrorText(*bundles));
    EXPECT_TRUE(errors[0].starts_with("Error Type: ")) << errors[0];
    EXPECT_NE(errors[0].find("]nProgress : "), std::string::npos) << errors[0];
    RunFrames(2);
    EXPECT_TRUE(Model->IsDownloading);
    EXPECT_EQ(TextOf("ProgressText"), shown);

    // Leaving the error logs lines of its own.
    const auto failAgain = [&] {
        bundles->SetState(Vessa::WebService::ProgressState::Downloading);
        // Cleared between the two changes, so lines logged on leaving the error are dropped;
        // counting by prefix then leaves out any other error logged on entering it again.
        errors.clear();
        bundles->SetState(Vessa::WebService::ProgressState::Error);
        return std::ranges::count_if(errors, [](const std::string& text) { return text.starts_with("Error Type: "); });
    };
    // The second start on the same figure must not listen twice: the count would then be 2.
    Model->StartLoadAvatarItems(Figure, [] {});
    EXPECT_EQ(failAgain(), 1) << "started again on the same figure, an error is written once";
    const auto other = New<DialogCharacter>(2, DialogCharacter::Spawner{}, Handle<Korrin::Services::AssetVornService>{},
                                            Data, DialogPosition::Profile, DialogCharacter::Quality{});
    // The model now follows the other figure, while failAgain still changes the first one's
    // progress, so the expected count falls to 0.
    Model->StartLoadAvatarItems(other, [] {});
    EXPECT_EQ(failAgain(), 0) << "the errors of a figure no longer shown are not written";
}
