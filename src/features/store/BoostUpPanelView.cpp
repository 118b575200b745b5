/*
 * Binds the boost panel's texts, buttons and timers, and plays a run-up of the time after a boost
 * was added. Each boost has a timer label bound straight to the player data service, and ShowMode
 * lets only the one of the panel's mode be seen. During a run-up a third label stands in for both.
 * The view model starts it by setting FakeRemainingTime to the seconds from which to count, and
 * ends it with -1.
 */
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/store/BoostUpPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

#include <cmath>

namespace {

/// "1h5m9s", "4m2s" or "9s", of the seconds rounded up.
std::string RunUpText(float seconds)
{
    // Rounding comes before the choice of units, so 59.4 becomes 60 and reads "1m0s", never "60s".
    const int whole = static_cast<int>(std::ceil(seconds));
    if (whole >= 3600)
        return fmt::format("{}h{}m{}s", whole / 3600, whole % 3600 / 60, whole % 60);
    if (whole >= 60)
        return fmt::format("{}m{}s", whole / 60, whole % 60);
    return fmt::format("{}s", whole);
}

// Both the length of the run-up and the seconds taken off its target, so the two stay equal.
constexpr float RunUpSeconds = 4;

}

/// The two boosts' texts, the time that the shown one has left, and its run-up after a purchase.
class BoostUpPanelView : public BaseViewController<BoostUpPanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = BoostUpPanelViewModel;

    Handle<Ui::Label> TitleLabel, BoostDescriptionLabel, BoostGemActionLabel, BoostGemAmountLabel,
        SoldOutBoostTimerLabel, TipsBoostTimerLabel, TipsBoostAnimationLabel;
    Handle<SceneObject> TimerRunningGroup, TimerIdleGroup;
    Handle<Ui::Button> ShowVedioAdsButton, BoostGemButton, CloseButton;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(ShowVedioAdsButton, &Panel::ShowVideoAdsCommand);
        set.Click(BoostGemButton, &Panel::BoostByGemCommand);
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Text(TitleLabel, &Panel::Title);
        set.Text(BoostDescriptionLabel, &Panel::BoostDescription);
        set.Text(BoostGemActionLabel, &Panel::BoostGemActionText);
        set.Text(BoostGemAmountLabel, &Panel::BoostGemAmountText);
        set.From(UserDataService::Instance())
            .Text(TipsBoostTimerLabel, &UserDataService::TipsBoosterRemainTime)
            .WithConversion(Converters::BoosterTimerTextConverter, 4);
        set.From(UserDataService::Instance())
            .Text(SoldOutBoostTimerLabel, &UserDataService::SoldOutBoosterRemainTime)
            .WithConversion(Converters::BoosterTimerTextConverter, 4);
        set.Call(this, &BoostUpPanelView::ShowMode, &Panel::IsBoostTipsMode);
        set.Call(this, &BoostUpPanelView::ShowRunning, &Panel::IsExtentMode);
        set.Watch(this, &BoostUpPanelView::RunUp, &Panel::FakeRemainingTime);
        // ShowMode reads whether the run-up label is active, so the label is put away here
        // whatever state it was loaded in, and the timers are set to match.
        ShowRunUp(false);
    }

    void ShowMode(bool tips)
    {
        // The label's own active state is the only record that a run-up is on. A change of mode
        // during one therefore keeps both timers hidden.
        const bool runsUp = TipsBoostAnimationLabel->GetObject()->IsActiveSelf();
        TipsBoostTimerLabel->GetObject()->SetActive(tips && !runsUp);
        SoldOutBoostTimerLabel->GetObject()->SetActive(!tips && !runsUp);
    }

    void ShowRunUp(bool shown)
    {
        // The label has to be switched first, because ShowMode goes by its state. Without a view
        // model the mode counts as not tips.
        TipsBoostAnimationLabel->GetObject()->SetActive(shown);
        ShowMode(ViewModel() && ViewModel()->IsBoostTipsMode);
    }

    void ShowRunning(bool running)
    {
        TimerRunningGroup->SetActive(running);
        TimerIdleGroup->SetActive(!running);
    }

    void RunUp(float from)
    {
        const auto label = TipsBoostAnimationLabel;
        Tweens::Kill(label);
        // -1 is assigned as a literal and never calculated, so the exact comparison of floats
        // holds.
        if (from == -1) {
            ShowRunUp(false);
            return;
        }
        const auto data = UserDataService::Instance();
        // The real time goes on falling while the run-up plays, so the target lies four seconds
        // lower. From 300 with 900 now left, the label climbs to 896, about what the real timer
        // shows when it takes over.
        const float to = static_cast<float>(ViewModel()->IsBoostTipsMode ? data->TipsBoosterRemainTime
                                                                         : data->SoldOutBoosterRemainTime) -
                         RunUpSeconds;
        // With less than four seconds left there is no run-up, and the labels stay as they are.
        if (to < 0)
            return;
        ShowRunUp(true);
        // The label is the tween's id, so the Kill above finds a run-up still playing when the
        // next one starts. Each step checks the handle, as the label may go before the tween does.
        Tweens::Float(from, to, RunUpSeconds,
                      [label](float value) {
                          if (label)
                              label->SetText(RunUpText(value));
                      })
            .SetId(label)
            .OnComplete(Weak(this, [this] { ShowRunUp(false); }));
    }
};

DESCRIBE(BoostUpPanelView)
{
    Base<BaseViewController<BoostUpPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/BoostUpPanelView"));
    FIELDS(TitleLabel, BoostDescriptionLabel, BoostGemActionLabel, BoostGemAmountLabel, SoldOutBoostTimerLabel,
           TipsBoostTimerLabel, TipsBoostAnimationLabel, TimerRunningGroup, TimerIdleGroup, ShowVedioAdsButton,
           BoostGemButton, CloseButton);
}
