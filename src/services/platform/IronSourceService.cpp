#include "services/platform/IronSourceService.h"

#include "device/RewardedVideo.h"
#include "engine/scene/Frame.h"
#include "runtime/Log.h"
#include "runtime/Value.h"

namespace Vessa::Services::IronSourceService {
namespace {

/// The availability announced to the last run is not the next launch's in the process, whose videos start unannounced
/// as a new process's do: a video shown on the strength of it only fails.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] { IronSourceService::IsRewardedVideoAvailability = false; });

void OnAvailabilityChanged(bool isAvailable)
{
    Log::Info("RewardedVideoAvailabilityChangedEvent:{}", Value(isAvailable));
    IronSourceService::IsRewardedVideoAvailability = isAvailable;
    if (isAvailable)
        IronSourceService::RewardedAdLoaded.Raise();
}

void OnRewarded(const std::string& placement)
{
    // A reward that names no placement is not one of the game's videos.
    if (placement.empty())
        return;
    IronSourceService::UserEarnedReward.Raise(placement);
    Log::Info("ironsource placement:{}", placement);
    Log::Info("ironsource isRewardedVideoAvailable:{}", Value(RewardedVideo::IsAvailable()));
    if (RewardedVideo::IsAvailable())
        IronSourceService::RewardedAdLoaded.Raise();
}
}

// The desktop's videos are the game's own, and ask for no key.
void IronSourceService::Init([[maybe_unused]] const std::string& appKey)
{
    static const Subscription relays[] = {
        RewardedVideo::AvailabilityChanged.Subscribe(OnAvailabilityChanged),
        RewardedVideo::Rewarded.Subscribe(OnRewarded),
        RewardedVideo::Closed.Subscribe([] { RewardedAdClosed.Raise(); }),
        RewardedVideo::ShowFailed.Subscribe([](const std::string& error) {
            RewardedAdFailedToLoad.Raise(error, IronSourceFailedToLoadEventArgs{error});
        }),
    };
    RewardedVideo::Initialize();
}

bool IronSourceService::IsRewardedVideoAvailabilityCheck()
{
    return RewardedVideo::IsAvailable();
}

void IronSourceService::ShowRewardedVideoAd(const std::string& placement)
{
    if (IsRewardedVideoAvailability)
        RewardedVideo::Show(placement);
    else
        Log::Info("rewarded video not available");
}

}
