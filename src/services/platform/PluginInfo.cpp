/*
 * Names, for each settings struct, the fields that the reflection layer sees, and then the members
 * of the struct that gathers them. A field added in the header has to be listed here as well to be
 * part of the description.
 */
#include "services/platform/PluginInfo.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(AdColonyInfo)
{
    FIELDS(AppId, ZoneIds, V4VCGemsZoneId, V4VCCoinsZoneId);
}

DESCRIBE(AdmobInfo)
{
    FIELDS(InterstitialId, BannerId, RewardedAdsId);
}

DESCRIBE(ChartboostInfo)
{
    FIELDS(AppId, AppSignature);
}

DESCRIBE(FlurryInfo)
{
    FIELDS(AppKey);
}

DESCRIBE(MobileAppTrackingInfo)
{
    FIELDS(AdvertiserId, Key);
}

DESCRIBE(TapjoyInfo)
{
    FIELDS(AppId, SecretKey);
}

DESCRIBE(PolljoyInfo)
{
    FIELDS(AppId);
}

DESCRIBE(PushwooshInfo)
{
    FIELDS(AppId, ProjectId, BroadcastPush);
}

DESCRIBE(VungleInfo)
{
    FIELDS(AppId, PlacementIds);
}

DESCRIBE(AppsFlyerInfo)
{
    FIELDS(DevKey, AppId);
}

DESCRIBE(VantorAdInfo)
{
    FIELDS(GameId, TestMode);
}

DESCRIBE(IronSourceInfo)
{
    FIELDS(AppKey);
}

DESCRIBE(TwitterInfo)
{
    FIELDS(ApiKey, SecretKey);
}

// TwitterInfo is described above but is no member here, so it is not reached through this struct.
DESCRIBE(PluginInfo)
{
    FIELDS(AdColonyInfo, AdmobInfo, ChartboostInfo, FlurryInfo, MobileAppTrackingInfo, TapjoyInfo, PolljoyInfo,
           PushwooshInfo, VungleInfo, AppsFlyerInfo, VantorAdInfo, IronSourceInfo);
}
