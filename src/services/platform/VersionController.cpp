/*
 * Decides whether social features are on by comparing the second number of a version with minimums
 * kept per store. The platform picks one of four VersionControlObjects, and the checks and the
 * configuration updates go through the same pick, so an update changes what later checks read. The
 * share checks take this build's version, the profile checks the version passed in.
 */
#include "services/platform/VersionController.h"

#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/BuildPlatform.h"
#include "runtime/formats/Json.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

using Vessa::BuildPlatform::GetCurrentPlatform;
using Vessa::BuildPlatform::Platform;

// The other numbers play no part: 1.47.2 and 2.47.0 both give 47. A second part that is no number
// gives 0, which is below the default minimums.
int VersionController::GetVersionCode(std::string_view version)
{
    const auto parts = Strings::Split(version, '.');
    return parts.size() < 2 ? 0 : TryParseInt(parts[1]).value_or(0);
}

int VersionController::CurrentVersion()
{
    return GetVersionCode(Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion);
}

Platform VersionController::CurrentPlatform()
{
    return GetCurrentPlatform();
}

// The reference points into this component, so writing through it changes the stored minimums.
VersionControlObject& VersionController::GetCurrentPlatformVCO(Platform platform)
{
    switch (platform) {
    case Platform::ios: return IOSVersionControlObject;
    case Platform::ggl: return AndroidVersionControlObject;
    case Platform::amz: return AmazonVersionControlObject;
    default: return GeneralVersionControlObject;
    }
}

bool VersionController::ShareBoutiqueEnabled()
{
    return CurrentVersion() >= CurrentVersionControlObject().ShareBoutiqueMinVersion;
}

bool VersionController::ShareOutfitEnabled()
{
    return CurrentVersion() >= CurrentVersionControlObject().ShareOutfitMinVersion;
}

bool VersionController::ViewProfileEnabled(std::string_view targetVersion)
{
    return GetVersionCode(targetVersion) >= CurrentVersionControlObject().ViewProfileMinVersion;
}

bool VersionController::ProfileExtraVersionEnabled(std::string_view targetVersion)
{
    return GetVersionCode(targetVersion) >= CurrentVersionControlObject().ProfileExtraVersion;
}

// Takes the outfit and profile-view minimums alone; the other two keep their values. A platform
// without an entry keeps what it had.
void VersionController::UpdateFromConfigJson(const Json& config)
{
    UpdateVersion(config, "OUTFIT_MESSAGE", [this](const Json& value) {
        CurrentVersionControlObject().ShareOutfitMinVersion = ParseInt(value.ToString());
    });
    UpdateVersion(config, "VIEW_PROFILE", [this](const Json& value) {
        CurrentVersionControlObject().ViewProfileMinVersion = ParseInt(value.ToString());
    });
}

// The action runs at most once and before this returns, so a caller's lambda may capture locals or
// `this`.
void VersionController::UpdateVersion(const Json& config, std::string_view name,
                                      const std::function<void(const Json&)>& action)
{
    if (const Json* value = config[name].Find(EnumName(CurrentPlatform())))
        action(*value);
}

DESCRIBE(VersionControlObject)
{
    FIELDS(ShareBoutiqueMinVersion, ShareOutfitMinVersion, ViewProfileMinVersion, ProfileExtraVersion);
}

DESCRIBE(VersionController)
{
    Base<Component>();
    FIELDS(GeneralVersionControlObject, AndroidVersionControlObject, AmazonVersionControlObject,
           IOSVersionControlObject);
}
