#pragma once

#include "runtime/time/DateTime.h"

#include <vector>

/// Local notifications. Those that fall due while the game is still running, minimised, are shown on the desktop;
/// nothing is left behind to show the rest once it has quit. Main thread only.
namespace Notifications {

struct Channel {
    std::string Id;
    std::string Name;
    std::string Description;
};

struct Notification {
    std::string Title;
    std::string Body;
    /// Local time.
    DateTime DeliveryTime;
    /// Pictures of the game's package by name; on a desktop both are the installed icon of the game.
    std::string SmallIcon{};
    std::string LargeIcon{};
};

/// Nothing is scheduled before there is a channel.
void RegisterChannel(Channel channel);
void Schedule(Notification notification);
void CancelAll();
/// In the order scheduled, those already shown included.
std::vector<Notification> Scheduled();

}
