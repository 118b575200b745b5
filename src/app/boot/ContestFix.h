#pragma once

#include <span>

/// A contest that gave the wrong item as its reward.
struct ContestFix {
    int ContestId = 0;
    int OldRewardItemId = 0;
    int NewRewardItemId = 0;
    /// Raised to run the correction again for those who have had it.
    int FixCount = 1;

    bool ForceFixAgain() const { return FixCount > 1; }
    static std::span<const ContestFix> All();
};
