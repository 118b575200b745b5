#pragma once

#include "device/RemoteConfig.h"
#include "runtime/Routine.h"

/// The remote settings that switch the timed features on and version them. Until a configuration is active, and
/// for good when offline, every tag reads as "", false and 0. Main thread only.
class FirebaseRemoteConfigService : public Object {
public:
    enum class Tag {
        STYLISH_STASH_VERSION,
        ENABLE_STYLISH_STASH,
        GROWTH_FUND_VERSION,
        ENABLE_GROWTH_FUND,
        ENABLE_BOOSTER,
        BOOSTER_MAX_ADS,
        BOOSTER_ADS_PERIOD,
        ENABLE_SEASONPASS,
        UNLOCK_SEASONPASS_LEVEL,
        SEASONPASS_VERSION,
        SEASONPASS_DEBUG_VERSION,
        ENABLE_CHIC_CHOICE,
        ENABLE_CHIC_CHOICE_DEBUG,
        DISCOUNT_VIDEO_PARAMETER,
        ENABLE_DISCOUNT_VIDEO,
        EndlessTreasure_DEBUG_VERSION,
        EndlessTreasure_VERSION,
        ENABLE_ENDLESS_TREASURE,
    };
    using Status = RemoteConfig::Status;

    /// Fetches and activates, and calls back once: inside this call when a configuration is active already.
    void Init(std::function<void(Status)> callback);

    /// `Init` as a routine, which gives up after 30 s. `onFinish` runs on success only.
    Routine InitEnumerator(std::function<void()> onFinish);

    bool HasConfig() const { return _hasConfig; }
    RemoteValue GetConfigValueByTag(Tag tag) const;
    std::string GetConfigStringValueByTag(Tag tag) const { return GetConfigValueByTag(tag).Text; }

private:
    bool _hasConfig = false;
};
