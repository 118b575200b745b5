/*
 * Turns envelopes of calls into HTTP exchanges that run on worker pools. Controls are made by name
 * on first request and kept in one process-wide table behind a mutex. AddRequest picks the host
 * and the pool from the envelope's first call, and a worker then runs Execute, which builds the
 * exchange, passes its outcome to the envelope's handlers and keeps the connection counts. Reset
 * empties the table before it winds the pools down.
 */
#include "net/HttpRequestControl.h"

#include "engine/RealTimeHold.h"
#include "engine/scene/Frame.h"
#include "net/HttpCookie.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "net/Session.h"
#include "runtime/ScopeExit.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Vessa::Net::Protocol;

namespace Vessa::Net {
namespace {
struct Controls {
    std::mutex Mutex;
    OrderedMap<std::string, Ptr<HttpRequestControl>> ByName;
};

/// Never destroyed, since a stalled worker may outlive `main`.
Controls& TheControls()
{
    static auto* controls = new Controls;
    return *controls;
}

const FrameHook forgetRetries(FramePhase::Shutdown, [] {
    HttpRequestControl::MaxRetries = HttpRequestControl::DefaultMaxRetries;
    HttpRequestControl::RetryDelay = HttpRequestControl::DefaultRetryDelay;
});

// A model outside the table, or a URL that does not contain ApiHost, comes back unchanged. For
// "Social_Social" only the ApiHost part becomes SocialHost.
std::string Routed(const std::string& url, std::string_view model)
{
    static constexpr std::pair<std::string_view, std::string ServerSettings::*> routes[] = {
        {"MobileApplication_BundleUpdateService", &ServerSettings::BundleUpdateHost},
        {"MobileApplication_BundleUpdateService3", &ServerSettings::BundleUpdateHost},
        {"Vessa_Orbly_OrblyStatistics", &ServerSettings::StatisticsHost},
        {"Vessa_Orbly_DeviceLoginStatistics", &ServerSettings::StatisticsHost},
        {"Social_Social", &ServerSettings::SocialHost},
        {"Vessa_UserService_CloudBackupService", &ServerSettings::CloudBackupHost},
        {"Qoxa_ContestSystem", &ServerSettings::ContestHost},
    };
    const ServerSettings servers = ServerSettings::Current();
    for (const auto& [name, host] : routes)
        if (name == model)
            return Strings::Replace(url, servers.ApiHost, servers.*host);
    return url;
}
}

HttpRequestControl::HttpRequestControl()
{
    // AddRequest looks up "Default" on every call, even for a model with its own pool, so that
    // entry must exist. The single statistics thread is what keeps those calls in order.
    for (auto [name, threads] : {std::pair{"Default", 4}, {"Vessa_Orbly_OrblyStatistics", 1}, {"Social_Social", 4}})
        _namedQueues.Add(name, New<ThreadPool>(NetworkPoolSettings(name, threads, ThreadPriority::Normal)));
    CookieMonster =
        Resetting ? HttpCookie::ToSerializedString() : "sessionToken=" + ServerSettings::Current().InitialSessionToken;
}

Ptr<HttpRequestControl> HttpRequestControl::GetOrCreate(const std::string& name)
{
    std::lock_guard lock(TheControls().Mutex);
    // The lookup inserts an empty entry for a new name, and the lock is held until it is filled,
    // so two threads asking for one name get the same control.
    Ptr<HttpRequestControl>& control = TheControls().ByName[name];
    if (!control)
        control = New<HttpRequestControl>();
    return control;
}

void HttpRequestControl::Reset()
{
    using namespace std::chrono;
    Resetting = true;
    std::vector<Ptr<ThreadPool>> queues;
    {
        // The copied pointers keep the pools alive past the clear, and the mutex is free during
        // the waits below, so a worker can still call GetOrCreate.
        std::lock_guard lock(TheControls().Mutex);
        for (const auto& [name, control] : TheControls().ByName)
            for (const auto& [model, queue] : control->_namedQueues)
                queues.push_back(queue);
        TheControls().ByName.clear();
    }
    // The requests under way end first, so that none of their workers runs on into the end of the process. All are
    // told at once and given one second in all; one that sits in a long socket read is left behind.
    for (const auto& queue : queues)
        queue->Shutdown(milliseconds(0));
    // The deadline is shared: if the first pool takes 0.7 s to end, 0.3 s remain for the others.
    // Past it, max gives zero instead of a negative wait.
    const auto deadline = steady_clock::now() + seconds(1);
    for (const auto& queue : queues)
        queue->Shutdown(
            duration_cast<milliseconds>(std::max(deadline - steady_clock::now(), steady_clock::duration())));
}

Ptr<JsonRequest> HttpRequestControl::Protocol(std::string protocolName, Json params,
                                              JsonResponse::CallbackHandler callbackHandler, Value bind, int priority,
                                              const Ptr<JsonRequest>& jsonRequest)
{
    ProtocolRequest call(std::move(protocolName), std::move(params), std::move(bind), priority);
    call.JsonResponseHandler = std::move(callbackHandler);
    const auto envelope = jsonRequest ? jsonRequest : New<JsonRequest>();
    envelope->AddRequest(std::move(call));
    if (!jsonRequest)
        envelope->Send();
    return envelope;
}

void HttpRequestControl::AddRequest(const Ptr<JsonRequest>& envelope)
{
    if (!envelope)
        return;
    const std::string model = envelope->Requests().at(0).Data["params"]["dataModel"].ToString();
    envelope->Url = Routed(envelope->Url, model);
    // Only models named in the constructor have their own pool: "Qoxa_ContestSystem" gets the
    // contest host but runs on "Default". The captured hold lasts until the queued work is
    // destroyed, so it covers the wait in the queue too.
    _namedQueues.ValueOr(model, _namedQueues.at("Default"))->Queue(Keep(this, [this, envelope, hold = RealTimeHold()] {
        Execute(envelope);
    }));
}

void HttpRequestControl::Execute(const Ptr<JsonRequest>& envelope)
{
    envelope->IsComplete = true;
    auto exchange = New<HttpRequest>();
    exchange->Url = envelope->Url;
    exchange->WWWForm = envelope->WWWForm;
    exchange->AddHeader("User-Agent", HttpUserAgent);
    exchange->AddHeader("Referer", HttpRequest::GetBaseUrl());
    exchange->AddHeader("Cookie", CookieMonster);
    exchange->MaxRetries = MaxRetries;
    exchange->RetryDelay = RetryDelay;

    // The session is stored before the response handler runs, so calls made from the handler can
    // use it. An id that arrives while a session is started is ignored.
    exchange->RequestDone.Add([envelope](HttpRequest& done) {
        const std::string session = done.ResponseHeaders.ValueOr("VANTOR-PHPSESSIONID");
        if (!session.empty() && !Service::Session::IsSessionStarted())
            Service::Session::Start(session);
        envelope->ResponseHandler(AsText(done.Data));
    });
    exchange->RequestFailed.Add([envelope](HttpRequest& failed, const Error& failure) {
        envelope->IsUndelivered = !failed.ReachedServer;
        envelope->ErrorHandler(failure);
    });
    exchange->RequestProcessing.Add([envelope](HttpRequest&, float progress) { envelope->ProgressHandler(progress); });

    envelope->Status = JsonRequestStatus::Connecting;
    CountConnection(+1);
    // Set up right after the count goes up, so that it comes down again even when the exchange
    // throws.
    ScopeExit release([&] {
        envelope->Attach(nullptr);
        CountConnection(-1);
    });
    envelope->Attach(exchange);
    exchange->DownloadProcessThreaddable();
}

void HttpRequestControl::CountConnection(int change)
{
    _connectionCount += change;
    GlobalConnectionCount += change;
}

}
