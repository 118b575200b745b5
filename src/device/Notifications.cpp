/*
 * Keeps a list of scheduled notifications, each with a timer that shows it on the desktop.
 * Schedule adds entries once a channel is registered, and an entry stays listed after its timer
 * has fired, until CancelAll. Shutdown clears both the list and the channel.
 */
#include "device/Notifications.h"

#include "device/Desktop.h"
#include "engine/scene/Frame.h"
#include "runtime/threading/Timer.h"
#include "runtime/time/Clock.h"

#include <list>

namespace {

/// The package's pictures are the game's icon as installed, which a desktop finds by that name.
std::string IconOf(const Notifications::Notification& notification)
{
    return notification.LargeIcon.empty() && notification.SmallIcon.empty() ? "" : "qoxa";
}

// The timer starts as soon as the entry is built. Its callback works on its own copy of the
// notification, so it does not read the entry from the pool thread.
struct Entry {
    explicit Entry(const Notifications::Notification& notification)
        : Notification(notification)
          // On a pool thread, since no frames run while the game is minimised.
          ,
          Alarm(DelayUntil(notification.DeliveryTime), Timer::Mode::Once,
                [notification] { Desktop::ShowNotice(notification.Title, notification.Body, IconOf(notification)); })
    {
        Alarm.Start();
    }

    static std::chrono::milliseconds DelayUntil(DateTime time)
    {
        // A time already past gives a delay of 1 millisecond instead of a negative one, so the
        // notice is shown almost at once.
        return std::chrono::milliseconds(
            std::max<int64_t>(1, (time - Clock::Now()).Ticks() / TimeSpan::TicksPerMillisecond));
    }

    Notifications::Notification Notification;
    Timer Alarm;
};

std::optional<Notifications::Channel> theChannel;
// A list builds an entry in place and does not move it when others are added, so its running timer
// stays put.
std::list<Entry> entries;

const FrameHook forgetHook(FramePhase::Shutdown, [] {
    Notifications::CancelAll();
    theChannel.reset();
});

}

void Notifications::RegisterChannel(Channel channel)
{
    theChannel = std::move(channel);
}

void Notifications::Schedule(Notification notification)
{
    // Without a channel the notification is dropped silently, not held until one is registered.
    if (theChannel)
        entries.emplace_back(notification);
}

void Notifications::CancelAll()
{
    entries.clear();
}

std::vector<Notifications::Notification> Notifications::Scheduled()
{
    std::vector<Notification> scheduled;
    for (const auto& entry : entries)
        scheduled.push_back(entry.Notification);
    return scheduled;
}
