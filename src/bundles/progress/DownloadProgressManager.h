#pragma once

#include "runtime/Ptr.h"

#include <cstddef>

namespace Vessa::WebService {

class DownloadProgress;

/// Keeps the progresses that have started refreshed until they are complete: one loop, on the bundle service's own
/// channel at the lowest priority, goes through them, refreshes each that is not complete and lets go of each that is,
/// and pauses between its passes. The loop ends once nothing is left to follow, and the next progress starts another.
class DownloadProgressManager {
public:
    /// The pause between two passes, in tenths of a second.
    static constexpr float BatchProcessDelay = 0.1f;

    /// Follows the progress, unless it is followed already.
    static void AddProgress(const Ptr<DownloadProgress>& progress);
    /// Whether the progress was followed.
    static bool RemoveProgress(const Ptr<DownloadProgress>& progress);
    static bool IsTracked(const DownloadProgress& progress);
    static std::size_t Count();

private:
    static void Track();
};

}
