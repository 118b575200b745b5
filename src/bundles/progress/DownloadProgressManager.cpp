#include "bundles/progress/DownloadProgressManager.h"

#include "bundles/progress/DownloadProgress.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "runtime/threading/ThreadPool.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Vessa::WebService {

namespace {

std::mutex TrackedMutex;
/// Never freed: the loop may still run while the process ends.
auto* const Tracked = new std::vector<Ptr<DownloadProgress>>();
bool IsRunning = false;

}

void DownloadProgressManager::AddProgress(const Ptr<DownloadProgress>& progress)
{
    if (!progress)
        return;
    {
        const std::lock_guard lock(TrackedMutex);
        if (std::ranges::find(*Tracked, progress) != Tracked->end())
            return;
        Tracked->push_back(progress);
        if (IsRunning)
            return;
        IsRunning = true;
    }
    using Threads = ParallelBundleUpdateServiceThreadManager;
    Threads::Instantiate();
    Threads::StartThread(Threads::ThreadPoolChannel::Main, &DownloadProgressManager::Track, WorkItemPriority::Lowest);
}

bool DownloadProgressManager::RemoveProgress(const Ptr<DownloadProgress>& progress)
{
    const std::lock_guard lock(TrackedMutex);
    return std::erase(*Tracked, progress) > 0;
}

bool DownloadProgressManager::IsTracked(const DownloadProgress& progress)
{
    const std::lock_guard lock(TrackedMutex);
    return std::ranges::any_of(*Tracked, [&](const auto& tracked) { return tracked.get() == &progress; });
}

std::size_t DownloadProgressManager::Count()
{
    const std::lock_guard lock(TrackedMutex);
    return Tracked->size();
}

/// Each pass takes at most as many steps as there are progresses; a complete one leaves the list where it stands, so
/// the next takes its place.
void DownloadProgressManager::Track()
{
    const auto pause = std::chrono::milliseconds(static_cast<int>(BatchProcessDelay * 100));
    std::size_t cursor = 0;
    for (;;) {
        std::size_t steps = 0;
        {
            const std::lock_guard lock(TrackedMutex);
            // A pool that is shut down cancels the loop; the next progress to start begins another.
            if (Tracked->empty() || WorkItem::IsCurrentCanceled()) {
                IsRunning = false;
                return;
            }
            steps = Tracked->size();
        }
        for (std::size_t step = 0; step < steps; ++step) {
            Ptr<DownloadProgress> progress;
            {
                const std::lock_guard lock(TrackedMutex);
                if (cursor >= Tracked->size()) {
                    cursor = 0;
                    break;
                }
                progress = (*Tracked)[cursor];
            }
            if (progress->State() == ProgressState::Complete) {
                RemoveProgress(progress);
                const std::lock_guard lock(TrackedMutex);
                if (Tracked->empty())
                    break;
                continue;
            }
            progress->UpdateProgress();
            ++cursor;
        }
        std::this_thread::sleep_for(pause);
    }
}

}
