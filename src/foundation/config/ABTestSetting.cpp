/*
 * Decides from a test's configuration entry whether the test runs, and has the service assign the
 * player's group when it does. The public calls end in Apply, whose exceptions are logged and
 * become false.
 */
#include "foundation/config/ABTestSetting.h"

#include "foundation/config/ABTestService.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"

namespace Korrin::Services {

namespace {

ABTestSetting::ConfigSource& TheConfigSource()
{
    static ABTestSetting::ConfigSource source;
    return source;
}

}

void ABTestSetting::SetConfigSource(ConfigSource source)
{
    TheConfigSource() = std::move(source);
}

bool ABTestSetting::InitSetting(ABTestService& service)
{
    const auto& source = TheConfigSource();
    return InitSetting(service, source ? source(_settingConfig).value_or(Json()) : Json());
}

bool ABTestSetting::InitSetting(ABTestService& service, const Json& config)
{
    try {
        return Apply(service, config);
    } catch (const std::exception& error) {
        Log::Error("{}", FullText(error));
        return false;
    }
}

bool ABTestSetting::Apply(ABTestService& service, const Json& config)
{
    // This comes before the entry is read, so that a missing or unreadable "enabled" leaves the
    // test active just for players who already have a group.
    service.SetTestEnable(ABTestGroup, !service.GetUserTestGroup(ABTestGroup).empty());
    const auto enabled = TryParseBool(config["enabled"].ToString());
    if (!enabled)
        return false;

    Enabled = *enabled;
    // Each step needs the one before it, so `groupB` holds a number only when the test is enabled
    // and both percentages parse.
    const auto groupA = Enabled ? TryParseInt(config.At("group_a").ToString()) : std::nullopt;
    const auto groupB = groupA ? TryParseInt(config.At("group_b").ToString()) : std::nullopt;
    if (groupB)
        UserGroupName = service.InitUserTestGroup(ABTestGroup, *groupA, *groupB, 0);
    service.SetTestEnable(ABTestGroup, groupB.has_value());
    return groupB.has_value();
}

}
