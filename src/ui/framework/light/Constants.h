/*
 * Gives buttons, filters and time displays one spelling for their texts. Being inline, the texts
 * have one definition however many files include them.
 */
#pragma once

/// The texts that the light views share.
namespace newframework::Constants {

inline constexpr const char* Submitted = "Submitted";
inline constexpr const char* Retry = "Retry";
inline constexpr const char* Continue = "Continue";
inline constexpr const char* Join = "Join";
inline constexpr const char* ExpiringSoon = "Expiring soon";
// The unit suffixes hold no space: UIViewController::GetTimeDisplay puts the number directly
// before them and adds a space after all but the seconds, as in "5m 9s".
inline constexpr const char* DayShort = "d";
inline constexpr const char* HourShort = "hr";
inline constexpr const char* MinuteShort = "m";
inline constexpr const char* SecondShort = "s";
inline constexpr const char* Category = "Category";
inline constexpr const char* Brand = "Brand";
inline constexpr const char* Color = "Color";
inline constexpr const char* Feature = "Feature";
inline constexpr const char* Owned = "Owned";
inline constexpr const char* Shop = "Shop";
inline constexpr const char* OwnedFilterTitle = "Owned/Shop";
inline constexpr const char* WearingItems = "Wearing items";
inline constexpr const char* FilterTitle = "Filter";

}
