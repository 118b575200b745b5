/*
 * Binds the panel's buttons and labels, and turns each change of Active into showing or hiding the
 * window, followed two frame ends later by a call to DisplayGoogleFunction. The view does not know
 * which screen is wanted; the view model keeps that and decides whether anything opens.
 */
#include "engine/scene/SceneObject.h"
#include "features/settings/GooglePanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseNetworkViewController.h"

/// The game service's panel: its window steps aside while a platform screen covers the game.
class GooglePanelView : public BaseNetworkViewController<GooglePanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = GooglePanelViewModel;

    Handle<Ui::Button> LeaderboardButton, AchievementButton, SignInOutButton, CloseButton;
    Handle<SceneObject> SignInLabel, SignOutLabel, WindowBgLabel;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(LeaderboardButton, &Panel::ShowLeaderboardCommand);
        set.Click(AchievementButton, &Panel::ShowAchievementCommand);
        set.Click(SignInOutButton, &Panel::SignInOutCommand);
        set.Click(CloseButton, &Panel::CloseCommand);
        // One button serves both ways, so exactly one of its two labels shows at a time.
        set.Active(SignInLabel, &Panel::IsSignedIn).WithConversion(Converters::Not);
        set.Active(SignOutLabel, &Panel::IsSignedIn);
        set.Call(this, &GooglePanelView::ActiveChanged, &Panel::Active);
    }

    void ActiveChanged(bool isActive)
    {
        WindowBgLabel->SetActive(isActive);
        // Also started when the window comes back; the view model has no pending screen by then,
        // and the call does nothing.
        StartRoutine(DisplayAfterTwoFrames());
    }

    /// The window is gone from the screen before the platform's screen covers it.
    Routine DisplayAfterTwoFrames()
    {
        co_yield EndOfFrame{};
        co_yield EndOfFrame{};
        ViewModel()->DisplayGoogleFunction();
    }
};

DESCRIBE(GooglePanelView)
{
    Base<BaseNetworkViewController<GooglePanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/GooglePanelView"));
    FIELDS(LeaderboardButton, AchievementButton, SignInOutButton, CloseButton, SignInLabel, SignOutLabel,
           WindowBgLabel);
}
