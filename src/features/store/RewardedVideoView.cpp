/*
 * Plays a looping sheet of frames as the rewarded video and reports once whether it was watched to
 * its end. The installed player loads the view and puts the caller's callback in its view model,
 * and a routine then advances the played time and redraws. Running out, the close button and
 * destruction all report through `Finish`, where the first to arrive wins.
 */
#include "features/store/RewardedVideoView.h"

#include "device/RewardedVideo.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "features/settings/BubbleAlertView.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

#include <cmath>

namespace {

/// How many videos are on the screen, each showing the same frames.
int showings = 0;

}

int RewardedVideoViewModel::SecondsLeft() const
{
    // Rounded up, so 14.2 seconds played shows 1, and 0 appears only once the full length is
    // reached.
    return static_cast<int>(std::ceil(std::max(Length - Played, 0.0f)));
}

void RewardedVideoViewModel::Finish(bool watched)
{
    // Emptied before the call, so a later or nested `Finish` finds nothing to report.
    if (const auto done = std::exchange(Done, nullptr))
        done(watched);
}

void RewardedVideoView::Install()
{
    RewardedVideo::SetPlayer([](std::function<void(bool)> done) {
        newframework::UIViewController::Instance()->LoadView<RewardedVideoView, RewardedVideoViewModel>(
            [done](const Handle<RewardedVideoView>&, const Ptr<RewardedVideoViewModel>& viewModel) {
                viewModel->Done = done;
            });
    });
}

void RewardedVideoView::FinishInit()
{
    UIView::FinishInit();
    _frames = Resources::Load<Texture2D>("video/turntable");
    showings += _frames ? 1 : 0;
    Clip->SetMainTexture(_frames);
    CloseButton->Clicked.Add(this, [this] { End(false); });
    BackButtons = {CloseButton};
    ShowFrame();
    StartRoutine(Play());
}

void RewardedVideoView::OnDestroy()
{
    // Taken down by anything else, it still reports, so that nobody waits for it.
    if (const auto viewModel = ViewModel())
        viewModel->Finish(false);
    // Only a showing whose frames loaded was counted, so only such a one counts down; the last
    // destroys the shared texture.
    if (_frames && --showings == 0)
        Destroy(_frames);
    UIView::OnDestroy();
}

Routine RewardedVideoView::Play()
{
    while (ViewModel() && ViewModel()->Played < RewardedVideoViewModel::Length) {
        co_yield Nothing{};
        // The view model may have gone while the routine was suspended.
        if (!ViewModel())
            co_return;
        ViewModel()->Played += Time::UnscaledDelta();
        ShowFrame();
    }
    End(true);
}

void RewardedVideoView::ShowFrame()
{
    const auto viewModel = ViewModel();
    if (!viewModel)
        return;
    // The 32 frames repeat until the time is up. At 1.0 second the frame is 12: column 4, row 1,
    // so the rectangle starts at (0.5, 0.5).
    const int frame = static_cast<int>(viewModel->Played * FramesPerSecond) % (Columns * Rows);
    const float width = 1.0f / Columns, height = 1.0f / Rows;
    Clip->SetUvRect({float(frame % Columns) * width, 1 - float(frame / Columns + 1) * height, width, height});
    CountdownLabel->SetText(std::to_string(viewModel->SecondsLeft()));
}

void RewardedVideoView::End(bool watched)
{
    const auto viewModel = ViewModel();
    if (!viewModel || !viewModel->Done)
        return;
    newframework::UIViewController::Instance()->CloseView(viewModel);
    viewModel->Finish(watched);
    if (!watched)
        BubbleAlertView::Show("Closed before its end: no reward this time.");
}

DESCRIBE(RewardedVideoView)
{
    Base<newframework::BaseView>();
    FIELDS(Clip, CountdownLabel, Caption, CloseButton);
}
