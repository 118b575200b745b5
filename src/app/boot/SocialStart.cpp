/*
 * Waits for the server's settings when the start had none, and then repeats the social set-up.
 * AwaitServers subscribes to the connection signal, AskForSettings sends one request at a time,
 * and SwitchOn ends the wait when an answer brings the settings. The shared state is reset at
 * shutdown, as the process may outlive a launch.
 */
#include "app/boot/SocialStart.h"

#include "app/Setup.h"
#include "app/boot/BootConfiguration.h"
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "controller/GameController.h"
#include "engine/scene/Frame.h"
#include "kits/binding/ServiceContainer.h"
#include "net/HttpRequest.h"
#include "runtime/Log.h"
#include "runtime/Signal.h"

using Vessa::Net::HttpRequest;

namespace {

struct Awaiting {
    Subscription Connection;
    bool Asking = false;
    /// Tells an answer from an earlier launch in the process apart.
    int Launch = 0;
};

Awaiting& State()
{
    static Awaiting state;
    return state;
}

/// The next launch in the process awaits the servers again only if its own start had none.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    Awaiting& state = State();
    state.Connection.Reset();
    state.Asking = false;
    ++state.Launch;
});

/// As the start does once its settings are read.
void SwitchOn()
{
    // Dropped first, so later connection signals cannot run the set-up a second time.
    State().Connection.Reset();
    const auto game = GameController::Instance();
    if (!game)
        return;
    Log::Info("The server's settings came after the start: the social features are read again");
    BootConfiguration::ApplySocial(*game);
    Setup::RegisterSocialMediaService(nullptr);
}

void AskForSettings()
{
    Awaiting& state = State();
    // Leaving early here or below keeps the subscription, so the next connection signal tries
    // again.
    if (state.Asking || !state.Connection)
        return;
    const auto bundles = ServiceContainer::TryResolve<Korrin::Services::QoxaBundleUpdateService>();
    const auto library = bundles ? bundles->BundleUpdaterService() : nullptr;
    if (!library)
        return;
    state.Asking = true;
    library->AskForConfiguration([launch = state.Launch](bool came) {
        Awaiting& state = State();
        // A late answer must not clear Asking for a request of the current launch.
        if (launch != state.Launch)
            return;
        state.Asking = false;
        if (came && state.Connection)
            SwitchOn();
    });
}

}

void SocialStart::AwaitServers()
{
    if (Vessa::WebService::BundleUpdateServiceConfiguration::Instance()->IsFromServer())
        return;
    Awaiting& state = State();
    // Subscribing comes before the check below, so a connection that appears in between is not
    // missed; repeated calls keep the one subscription.
    if (!state.Connection)
        state.Connection = HttpRequest::OnInternetConnectionAvailable().Subscribe(AskForSettings);
    if (HttpRequest::IsInternetConnectionAvailable())
        AskForSettings();
}

bool SocialStart::IsAwaiting()
{
    return static_cast<bool>(State().Connection);
}
