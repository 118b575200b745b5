/*
 * Runs the panel as a cycle: choosing a screen signs in first if needed, then hides the window and
 * notes the screen; the view's delayed call opens it, and ResumeGame brings the window back and
 * clears the note. LoadStatus is set to loading before each request and has to be released on
 * every way out, including failures.
 */
#include "features/settings/GooglePanelViewModel.h"

#include "controller/GameController.h"
#include "net/NetworkThreads.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/GameMessages.h"
#include "ui/mainmenu/StateService.h"

namespace {

// Null while there is no game controller, so callers check the result.
Ptr<Korrin::Services::QoxaGooglePlayGameServices> GameServices()
{
    const auto game = GameController::Instance();
    return game ? game->QoxaGooglePlayGameServices : nullptr;
}

bool SignedIn()
{
    const auto services = GameServices();
    return services && services->IsSignedIn();
}

}

GooglePanelViewModel::GooglePanelViewModel()
{
    IsSignedIn = SignedIn();
    Subscribe<ResumeGameMessage>(this, [this](const ResumeGameMessage&) { ResumeGame(); });
    Active = true;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("GooglePlay");
}

void GooglePanelViewModel::Show(PendingScreen screen)
{
    const auto open = Weak(this, [this, screen] {
        Active = false;
        // May follow the change of Active, since the view waits two frame ends before it asks for
        // the screen.
        _state = screen;
    });
    if (IsSignedIn)
        open();
    else
        SignIn(open);
}

void GooglePanelViewModel::SignInOut()
{
    if (IsSignedIn)
        SignOut();
    else
        SignIn({});
}

void GooglePanelViewModel::SignIn(std::function<void()> then)
{
    const auto services = GameServices();
    LoadStatus = LoadingStatus::LOADING;
    const auto failed = Weak(this, [this](const std::string& /*reason*/) {
        // Ends the loading state only; it does not mean that the sign-in worked.
        LoadStatus = LoadingStatus::SUCCESS;
        // Back to the boutique: the panel closes, so the popup queue goes on to Normal. An alert's answer comes
        // while the alert is still on top, and the panel closes only once it is gone.
        const auto leave = Weak(this, [this] {
            Vessa::Net::HandToMainThread(Weak(this, [this] {
                DoClose();
                Korrin::Services::StateService::Instance()->GoToNormalState();
            }));
        });
        ShowAlert(AlertFactory::CreateGooglePlayServicesFailLoginAlert(), leave, leave);
    });
    // A missing service takes the same way out as a refused sign-in, alert included.
    if (!services)
        return failed("");
    services->SignIn(Weak(this,
                          [this, then](const std::string& /*message*/) {
                              LoadStatus = LoadingStatus::SUCCESS;
                              // Set before the continuation runs, so that the labels are right
                              // when the window returns.
                              IsSignedIn = true;
                              if (const auto services = GameServices())
                                  services->CheckUnlockableAchievements();
                              if (then)
                                  then();
                          }),
                     failed);
}

void GooglePanelViewModel::SignOut()
{
    LoadStatus = LoadingStatus::LOADING;
    if (const auto services = GameServices())
        services->SignOut();
    IsSignedIn = false;
    LoadStatus = LoadingStatus::SUCCESS;
    ShowAlert(AlertFactory::CreateSignedOutAlert());
}

void GooglePanelViewModel::DisplayGoogleFunction()
{
    const auto services = GameServices();
    // The view also calls after the window has come back. Returning before LoadStatus changes
    // matters, as no resume would follow to end the loading.
    if (!services || _state == PendingScreen::None)
        return;
    LoadStatus = LoadingStatus::LOADING;
    const bool opened =
        _state == PendingScreen::Achievements ? services->ShowAchievements() : services->ShowLeaderboards();
    // A screen that does not open brings no resume, so the panel comes back as a resume would bring it.
    if (!opened)
        ResumeGame();
}

void GooglePanelViewModel::ResumeGame()
{
    // Asked again, because the player may have signed out on the platform's screen.
    IsSignedIn = SignedIn();
    Active = true;
    // Cleared before the delayed call that Active has just started; a leftover Achievements would
    // open that screen again two frames later.
    _state = PendingScreen::None;
    LoadStatus = LoadingStatus::SUCCESS;
}

void GooglePanelViewModel::Dispose()
{
    ReportToOpener();
    BaseNetworkViewModel::Dispose();
}
