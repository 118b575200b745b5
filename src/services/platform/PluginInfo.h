/*
 * Holds plain settings, mostly ids and keys as text, with one struct for each outside service and
 * one at the end that gathers most of them by value. Text starts empty and both switches have a
 * default, so a new object has no undefined values.
 */
#pragma once

#include <string>
#include <vector>

struct AdColonyInfo {
    std::string AppId;
    // A single string despite the plural name, unlike PlacementIds below, which is a list.
    std::string ZoneIds;
    std::string V4VCGemsZoneId;
    std::string V4VCCoinsZoneId;
};

struct AdmobInfo {
    std::string InterstitialId;
    std::string BannerId;
    std::string RewardedAdsId;
};

struct ChartboostInfo {
    std::string AppId;
    std::string AppSignature;
};

struct FlurryInfo {
    std::string AppKey;
};

struct MobileAppTrackingInfo {
    std::string AdvertiserId;
    std::string Key;
};

struct TapjoyInfo {
    std::string AppId;
    std::string SecretKey;
};

struct PolljoyInfo {
    std::string AppId;
};

struct PushwooshInfo {
    std::string AppId;
    std::string ProjectId;
    // On unless the settings say otherwise, while TestMode below starts off.
    bool BroadcastPush = true;
};

struct VungleInfo {
    std::string AppId;
    std::vector<std::string> PlacementIds;
};

struct AppsFlyerInfo {
    std::string DevKey;
    std::string AppId;
};

struct VantorAdInfo {
    std::string GameId;
    bool TestMode = false;
};

struct IronSourceInfo {
    std::string AppKey;
};

// Stands alone: PluginInfo has no member of this type.
struct TwitterInfo {
    std::string ApiKey;
    std::string SecretKey;
};

/// The settings of the outside services for one store. The game only passes them on.
struct PluginInfo {
    ::AdColonyInfo AdColonyInfo;
    ::AdmobInfo AdmobInfo;
    ::ChartboostInfo ChartboostInfo;
    ::FlurryInfo FlurryInfo;
    ::MobileAppTrackingInfo MobileAppTrackingInfo;
    ::TapjoyInfo TapjoyInfo;
    ::PolljoyInfo PolljoyInfo;
    ::PushwooshInfo PushwooshInfo;
    ::VungleInfo VungleInfo;
    ::AppsFlyerInfo AppsFlyerInfo;
    ::VantorAdInfo VantorAdInfo;
    ::IronSourceInfo IronSourceInfo;
};
