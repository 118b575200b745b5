#pragma once

#include <string>

/// The named events of the install attribution. There is no attribution client, so an event with a number shows as an
/// analytics event without parameters, and one with a text does not show at all.
namespace TenjinService {

void SendEvent(const std::string& eventName, int eventValue = 1);
inline void SendEvent(const std::string&, const std::string&) {}

}
