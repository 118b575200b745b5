#include "services/platform/FirebaseRemoteConfigService.h"

#include "engine/scene/Time.h"
#include "runtime/Log.h"

namespace {
constexpr float Timeout = 30;

/// In the order of the tags.
constexpr std::array Keys{
    "gem_stash_version",        "enable_gem_stash",         "growth_fund_version",      "enable_growth_fund",
    "enable_booster",           "booster_max_ads",          "booster_ads_period",       "enable_seasonpass",
    "unlock_seasonpass_level",  "seasonpass_version",       "seasonpass_debug_version", "enable_chic_choice",
    "enable_chic_choice_debug", "discount_video_parameter", "enable_discount_video",    "EndlessTreasure_DEBUG_VERSION",
    "EndlessTreasure_VERSION",  "enable_endless_treasure",
};
}

void FirebaseRemoteConfigService::Init(std::function<void(Status)> callback)
{
    if (_hasConfig) {
        callback(Status::Success);
        return;
    }
    RemoteConfig::Fetch(Keep(this, [this, callback = std::move(callback)](Status status) {
        if (status != Status::Success) {
            // Offline, or with the back end away, this is the road the game takes: not worth a warning.
            Log::Info("Fetch failed for unknown reason");
            callback(status);
            return;
        }
        RemoteConfig::Activate(Keep(this, [this, callback] {
            _hasConfig = true;
            callback(Status::Success);
        }));
    }));
}

Routine FirebaseRemoteConfigService::InitEnumerator(std::function<void()> onFinish)
{
    const auto isLoading = New<bool>(true);
    Init([=](Status status) {
        if (status == Status::Success && onFinish)
            onFinish();
        *isLoading = status == Status::Pending;
    });
    for (float waited = 0; *isLoading && waited < Timeout; waited += Time::Delta())
        co_yield Nothing{};
}

RemoteValue FirebaseRemoteConfigService::GetConfigValueByTag(Tag tag) const
{
    return RemoteConfig::Get(Keys.at(static_cast<int>(tag)));
}
