#pragma once

/// The texts that the light views share.
namespace newframework::Constants {

inline constexpr const char* ExpiringSoon = "Expiring soon";
inline constexpr const char* DayShort = "d";
inline constexpr const char* HourShort = "hr";
inline constexpr const char* MinuteShort = "m";
inline constexpr const char* SecondShort = "s";

}
