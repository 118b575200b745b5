/*
 * Turns the update settings into the names used in requests and logs, and derives the version mode
 * from the hash string, which is the only place it is stored.
 */
#include "bundles/update/CheckForUpdateSettings.h"

namespace Vessa::WebService {

VersionHashMode CheckForUpdateSettings::VersionHashMode() const
{
    if (VersionHash == "stable")
        return VersionHashMode::stable;
    if (VersionHash == "latest")
        return VersionHashMode::latest;
    // The comparison is exact, so "Latest" counts as custom.
    return VersionHashMode::custom;
}

void CheckForUpdateSettings::SetVersionHashMode(WebService::VersionHashMode mode)
{
    if (mode == VersionHashMode::stable)
        VersionHash = "stable";
    else if (mode == VersionHashMode::latest)
        VersionHash = "latest";
}

std::string CheckForUpdateSettings::PlatformName() const
{
    // Auto is resolved on each call and the field itself stays Auto.
    const auto platform = Platform == BuildPlatform::Platform::Auto ? BuildPlatform::GetCurrentPlatform() : Platform;
    return EnumName(platform);
}

std::string CheckForUpdateSettings::TextureQualityName() const
{
    return EnumName(TextureQuality);
}

std::string CheckForUpdateSettings::ToString() const
{
    return fmt::format("UpdateSettings: {} {} {} {}", PlatformName(), TextureQualityName(), ImageQualityName(),
                       VersionHash);
}

std::string CheckForUpdateSettings::ImageQualityName() const
{
    // A quality of 2 gives "2x"; the number is not checked.
    return std::to_string(ImageQuality) + "x";
}

}
