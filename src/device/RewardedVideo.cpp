/*
 * Runs a video through the player that was set and reports its course as signals from posted
 * calls, with Show raising the opening ones and Finish the closing ones.
 */
#include "device/RewardedVideo.h"

#include "engine/scene/Frame.h"
#include "runtime/MainThread.h"

namespace {

struct VideoState {
    RewardedVideo::Player Player;
    bool IsAvailable = false;
} videos;

const FrameHook forgetHook(FramePhase::Shutdown, [] { videos = {}; });

void Finish(const std::string& placement, bool watched)
{
    // A video watched to its end posts Ended, Rewarded and Closed, in that order; one broken off
    // posts only Closed and earns nothing.
    if (watched) {
        MainThread::Post([] { RewardedVideo::Ended.Raise(); });
        MainThread::Post([placement] { RewardedVideo::Rewarded.Raise(placement); });
    }
    MainThread::Post([] { RewardedVideo::Closed.Raise(); });
}

}

void RewardedVideo::SetPlayer(Player player)
{
    videos.Player = std::move(player);
}

void RewardedVideo::Initialize()
{
    MainThread::Post([] {
        videos.IsAvailable = videos.Player != nullptr;
        AvailabilityChanged.Raise(videos.IsAvailable);
    });
}

bool RewardedVideo::IsAvailable()
{
    // The player is checked again, since SetPlayer may have taken it away after the announcement.
    return videos.IsAvailable && videos.Player;
}

void RewardedVideo::Show(const std::string& placement)
{
    MainThread::Post([placement] {
        if (!IsAvailable())
            return ShowFailed.Raise("No video is available");
        Opened.Raise();
        Started.Raise();
        videos.Player(std::bind_front(Finish, placement.empty() ? std::string(DefaultPlacement) : placement));
    });
}
