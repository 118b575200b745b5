#pragma once

#include <functional>
#include <optional>
#include <string>

class Json;

namespace Korrin::Services {

class ABTestService;

/// One test's entry in the remote configuration: {"enabled": "true", "group_a": "50", "group_b": "50"}.
class ABTestSetting {
public:
    /// The entry of a test in the remote configuration, if it has one. The game sets it at start; without it no test
    /// has an entry.
    using ConfigSource = std::function<std::optional<Json>(const std::string& settingConfig)>;
    static void SetConfigSource(ConfigSource source);

    ABTestSetting(std::string settingConfig, std::string abTestGroup)
        : ABTestGroup(std::move(abTestGroup)), _settingConfig(std::move(settingConfig))
    {
    }

    /// The test's name.
    std::string ABTestGroup;
    bool Enabled = false;
    std::string UserGroupName;

    /// Tells the service whether the test is active, and answers whether it is enabled and the player has a group.
    /// Without an entry, a test stays active for a player who has a group. A failure is logged and gives false.
    bool InitSetting(ABTestService& service);
    /// The same with the entry at hand, or the null value.
    bool InitSetting(ABTestService& service, const Json& config);

private:
    bool Apply(ABTestService& service, const Json& config);

    std::string _settingConfig;
};

}
