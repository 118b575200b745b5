/*
 * Passes events to the attribution channel of Analytics as text parameters. A purchase is first
 * unpacked from its receipt and then takes the same way through LogEvent.
 */
#include "services/analytics/AppsFlyerService.h"

#include "device/Analytics.h"
#include "foundation/preferences/Preferences.h"
#include "runtime/text/Format.h"
#include "runtime/time/Clock.h"

namespace Vessa::Services::AppsFlyer::AppsFlyerService {
namespace {
constexpr auto Channel = Analytics::Channel::Attribution;

Json TableIn(std::string_view text)
{
    // Text that is not JSON gives an empty value instead of an error, so a purchase with a bad
    // receipt is still reported.
    return Json::TryParse(text).value_or(Json());
}
}

void Init(const std::string& /*devKey*/, const std::string& appId)
{
    Analytics::Report(Channel, "Start", {{"appId", appId}});
}

void LogEvent(const std::string& eventName, const OrderedMap<std::string, std::string>& parameters)
{
    Analytics::Parameters values;
    for (const auto& [name, text] : parameters)
        values[name] = text;
    Analytics::Report(Channel, eventName, std::move(values));
}

void LogTransaction(const std::string& currency, double revenue, std::string_view receipt)
{
    const auto preferences = IO::Preferences::Instance();
    const auto installed = preferences ? preferences->ApplicationPreferences().FirstInstalledDateTime() : std::nullopt;
    // The receipt is JSON within JSON: its "Payload" is a text that must be parsed again to reach
    // the signature and the purchase data.
    const Json payload = TableIn(TableIn(receipt)["Payload"].ToString());
    // Each value is text, and the word "null" stands for what is not known. `DaysOfPlay` counts
    // whole days, so 47 hours after the install give "1".
    LogEvent("Purchase",
             {{"price", Format("{0:0.#####}", revenue)},
              {"currency", currency},
              {"signature", payload["signature"].ToString()},
              {"purchaseData", payload["json"].ToString()},
              {"DaysOfPlay", installed ? std::to_string((Clock::Now() - *installed).Days()) : "null"},
              {"InstalledAppVersion",
               preferences ? preferences->ApplicationPreferences().FirstInstalledApplicationVersion() : "null"},
              {"SubmittedChallengeCount", "null"}});
}

}
