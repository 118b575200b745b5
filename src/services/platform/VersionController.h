#pragma once

#include "engine/scene/Component.h"
#include "foundation/io/BuildPlatform.h"

#include <functional>

class Json;

/// The lowest version codes that have each social feature.
struct VersionControlObject {
    int ShareBoutiqueMinVersion = 29;
    int ShareOutfitMinVersion = 29;
    int ViewProfileMinVersion = 26;
    int ProfileExtraVersion = 35;
};

/// Tells whether this build, or another player's, has a social feature. Found by the tag "VersionController".
class VersionController : public Component {
public:
    /// The second number of a version such as 1.47.2; 0 when it has none.
    static int GetVersionCode(std::string_view version);

    static int CurrentVersion();
    static Vessa::BuildPlatform::Platform CurrentPlatform();
    /// The minimums of a store: iOS, Google and Amazon have their own, any other the general ones.
    VersionControlObject& GetCurrentPlatformVCO(Vessa::BuildPlatform::Platform platform);
    VersionControlObject& CurrentVersionControlObject() { return GetCurrentPlatformVCO(CurrentPlatform()); }

    bool ShareBoutiqueEnabled();
    bool ShareOutfitEnabled();
    bool ViewProfileEnabled(std::string_view targetVersion);
    bool ProfileExtraVersionEnabled(std::string_view targetVersion);

    /// Takes over the minimums that the remote configuration has for this platform.
    void UpdateFromConfigJson(const Json& config);
    /// Hands `action` the value that the entry `name`, a table by store, gives this store; nothing without one.
    void UpdateVersion(const Json& config, std::string_view name, const std::function<void(const Json&)>& action);

    VersionControlObject GeneralVersionControlObject;
    VersionControlObject AndroidVersionControlObject;
    VersionControlObject AmazonVersionControlObject;
    VersionControlObject IOSVersionControlObject;
};
