/*
 * Holds three tables of settings: the defaults, what the last good fetch brought, and the active
 * one. Fetch replaces only the fetched table, Activate copies it over the active one, and Get
 * reads the active one and falls back to the defaults. A new value therefore shows only after a
 * fetch has answered and Activate has run.
 */
#include "device/RemoteConfig.h"

#include "device/Backend.h"
#include "engine/scene/Frame.h"
#include "engine/web/WebRequest.h"
#include "runtime/Collections.h"
#include "runtime/MainThread.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {

struct Configuration {
    Json Defaults;
    Json Fetched;
    Json Active;
    RemoteConfig::Status LastFetchStatus = RemoteConfig::Status::Pending;
} configuration;

const FrameHook forgetHook(FramePhase::Shutdown, [] { configuration = {}; });

}

bool RemoteValue::AsBool() const
{
    return Contains(std::array{"1", "true", "t", "yes", "y", "on"}, Strings::ToLower(Text));
}

int64_t RemoteValue::AsLong() const
{
    return TryParseLong(Text).value_or(0);
}

double RemoteValue::AsDouble() const
{
    return TryParseDouble(Text).value_or(0);
}

void RemoteConfig::SetDefaults(Json defaults, std::function<void()> done)
{
    configuration.Defaults = std::move(defaults);
    MainThread::Post(std::move(done));
}

void RemoteConfig::Fetch(std::function<void(Status)> done)
{
    configuration.LastFetchStatus = Status::Pending;
    const auto request = WebRequest::Get(Backend::Address("config"));
    request->Completed.Add([done = std::move(done)](WebRequest& answer) {
        auto values = answer.Succeeded() ? Json::TryParse(answer.Text()) : std::nullopt;
        const bool succeeded = values && values->IsTable();
        // A failed request, or an answer that is not a table, leaves the earlier fetched values in
        // place, so Activate can still bring those.
        if (succeeded)
            configuration.Fetched = std::move(*values);
        configuration.LastFetchStatus = succeeded ? Status::Success : Status::Failure;
        done(configuration.LastFetchStatus);
    });
    request->Send();
}

void RemoteConfig::Activate(std::function<void()> done)
{
    configuration.Active = configuration.Fetched;
    MainThread::Post(std::move(done));
}

RemoteConfig::Status RemoteConfig::LastFetchStatus()
{
    return configuration.LastFetchStatus;
}

RemoteValue RemoteConfig::Get(std::string_view key)
{
    // The choice is made for each key: with "a" active and "a" and "b" among the defaults, "a"
    // comes from the active table and "b" from the defaults.
    const Json& values = configuration.Active.Contains(key) ? configuration.Active : configuration.Defaults;
    return {values[key].ToString()};
}
