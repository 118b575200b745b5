#pragma once

#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

/// The popup from which the player signs in to or out of the platform's game service and opens its leaderboards and
/// achievements. Those screens cover the game and pause it: the panel hides its window while one is up and comes back
/// with the resume. A sign-in that fails says so and leaves the popup for the boutique.
class GooglePanelViewModel : public BaseNetworkViewModel {
public:
    /// Which platform screen the panel is about to open.
    enum class PendingScreen { None, Leaderboards, Achievements };

    GooglePanelViewModel();

    Property<bool> Active{this, "Active", true};
    Property<bool> IsSignedIn{this, "IsSignedIn"};

    Command ShowLeaderboardCommand{this, [this] { Show(PendingScreen::Leaderboards); }};
    Command ShowAchievementCommand{this, [this] { Show(PendingScreen::Achievements); }};
    Command SignInOutCommand{this, &GooglePanelViewModel::SignInOut};

    PendingScreen Pending() const { return _state; }
    /// The view calls it a little after hiding the window; it opens the pending screen, if any.
    void DisplayGoogleFunction();
    void ResumeGame();
    void Dispose() override;

private:
    void Show(PendingScreen screen);
    void SignInOut();
    void SignIn(std::function<void()> then);
    void SignOut();

    PendingScreen _state = PendingScreen::None;
};
