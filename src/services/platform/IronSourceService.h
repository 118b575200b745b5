#pragma once

#include "runtime/Signal.h"

namespace Vessa::Services::IronSourceService {

/// Why a video could not be shown.
struct IronSourceFailedToLoadEventArgs {
    std::string Message;
};

/// The game's side of the rewarded videos. Main thread only; the signals come in later frames.
class IronSourceService {
public:
    IronSourceService() = delete;

    static inline Signal<> RewardedAdLoaded;
    /// With the error as sender, and its description.
    static inline Signal<const std::string&, const IronSourceFailedToLoadEventArgs&> RewardedAdFailedToLoad;
    /// With the placement.
    static inline Signal<const std::string&> UserEarnedReward;
    static inline Signal<> RewardedAdClosed;

    /// As last announced.
    static inline bool IsRewardedVideoAvailability = false;
    static bool IsRewardedVideoAvailabilityCheck();

    /// With the application's key for the rewarded videos.
    static void Init(const std::string& appKey);

    /// Without a video this only logs: the caller waits for `RewardedAdLoaded`.
    static void ShowRewardedVideoAd(const std::string& placement);
};

}
