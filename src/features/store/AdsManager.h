#pragma once

// TODO: not built yet

#include "runtime/Signal.h"

class AdsManager {
public:
    static inline Signal<> RewardedAdLoaded;
    /// A customer's video has been watched to its end. From any thread.
    static inline Signal<> CharacterVideoEvent;

    static void RequestRewardedAd() {}
};
