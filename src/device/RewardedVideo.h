#pragma once

#include "runtime/Signal.h"

#include <string>

/// Videos that the player watches for a reward. A desktop has none, unless a player is set. The signals are raised on
/// the main thread, in a later frame than the call that causes them.
class RewardedVideo {
public:
    /// Shows a video, and then calls `done` once, with whether it was watched to its end.
    using Player = std::function<void(std::function<void(bool watched)> done)>;

    RewardedVideo() = delete;

    static void SetPlayer(Player player);

    /// Announces the availability.
    static void Initialize();
    /// False until availability has been announced.
    static bool IsAvailable();
    /// Ends in Closed or in ShowFailed. A placement that names none of the application's own is rewarded as the
    /// default one.
    static void Show(const std::string& placement);

    static constexpr auto DefaultPlacement = "DefaultRewardedVideo";

    static inline Signal<bool> AvailabilityChanged;
    static inline Signal<> Opened;
    static inline Signal<> Clicked;
    static inline Signal<> Started;
    static inline Signal<> Ended;
    /// With the placement.
    static inline Signal<const std::string&> Rewarded;
    static inline Signal<> Closed;
    /// With the reason.
    static inline Signal<const std::string&> ShowFailed;
};
