#include "net/HttpRequest.h"

#include "engine/scene/Frame.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "net/HttpRequestControl.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "net/datamodel/DataModelRequest.h"
#include "net/datamodel/PersistentModelRequest.h"
#include "runtime/ScopeExit.h"
#include "runtime/threading/ManualResetEvent.h"

namespace Vessa::Net {
namespace {
constexpr float FirstTestInterval = 10;

struct Reachability {
    std::atomic<bool> IsInited = false;
    std::atomic<bool> IsTested = false;
    std::atomic<float> TestInterval = 0;
    Signal<> Available;
    Signal<> StillAvailable;
    Signal<> Dropped;
    Signal<> Tested;
};

/// Whether a request that failed to connect marked the servers away, so that an answer brings them back.
std::atomic<bool> lostByRequest = false;

/// Never destroyed, since a stalled worker may outlive `main`.
Reachability& State()
{
    static auto* state = new Reachability;
    return *state;
}

/// Who waits for the connection belongs to the run: the next launch in the process tests the connection afresh and
/// calls nothing of the last one. What the device's network was last found to be stays, as the device does.
const FrameHook endOfTheRun(FramePhase::Shutdown, HttpRequest::Reset);

void RaiseTracingErrors(const Signal<>& event, std::string_view name = "OnInternetConnectionDropped")
{
    try {
        event.Raise();
    } catch (const std::exception& error) {
        VessaDebugTrace::TaggedError("HttpRequest", "{0}: {1}", std::string(name), FullText(error));
    }
}
}

std::string HttpRequest::GetBaseUrl()
{
    constexpr std::array paths{"api", "api", "ACP", "ACPDev", "ACPSeld", "ACPTorvin"};
    const LoadLocation location = CurrentLoadLocation;
    const ServerSettings servers = ServerSettings::Current();
    return fmt::format("http://{}/{}/", location == LoadLocation::Vessa ? servers.ApiHost : servers.TestHost,
                       paths.at(static_cast<int>(location)));
}

void HttpRequest::Init()
{
    if (State().IsInited.exchange(true))
        return;
    HttpRequestControl::Instance();
    State().TestInterval = FirstTestInterval;
    State().IsTested = true;
    State().Available.Add([] { State().TestInterval = 30; });
    State().Dropped.Add([] { State().TestInterval = 15; });
    State().StillAvailable.Add(Datamodel::DataModelRequest::SendHitchHikersRequests);
    State().Available.Add(Datamodel::PersistentModelRequest::SendNext);
}

void HttpRequest::Reset()
{
    State().IsInited = false;
    lostByRequest = false;
    for (Signal<>* event : {&State().Available, &State().StillAvailable, &State().Dropped, &State().Tested})
        event->Clear();
    State().TestInterval = FirstTestInterval;
    State().IsTested = true;
}

bool HttpRequest::IsInited()
{
    return State().IsInited;
}
bool HttpRequest::IsInternetConnectionTested()
{
    return State().IsTested;
}
float HttpRequest::ScheduledTestConnectionTimeOut()
{
    return State().TestInterval;
}

Signal<>& HttpRequest::OnInternetConnectionAvailable()
{
    return State().Available;
}
Signal<>& HttpRequest::OnInternetConnectionStillAvailable()
{
    return State().StillAvailable;
}
Signal<>& HttpRequest::OnInternetConnectionDropped()
{
    return State().Dropped;
}
Signal<>& HttpRequest::OnInternetConnectionTested()
{
    return State().Tested;
}

void HttpRequest::ExecuteOnInternetConnectionAvailable()
{
    RaiseTracingErrors(State().Available);
}
void HttpRequest::ExecuteOnInternetConnectionDropped()
{
    RaiseTracingErrors(State().Dropped);
}

void HttpRequest::ExeceteOnInternetConnectionStillAvailable()
{
    RaiseTracingErrors(State().StillAvailable, "ExeceteOnInternetConnectionStillAvailable");
}

void HttpRequest::ExecuteOnInternetConnectionTested()
{
    RaiseTracingErrors(State().Tested);
    State().Tested.Clear();
}

void HttpRequest::TriggerOnInternetConnectionAvailable()
{
    HandToMainThread(ExecuteOnInternetConnectionAvailable);
}
void HttpRequest::TriggerOnInternetConnectionDropped()
{
    HandToMainThread(ExecuteOnInternetConnectionDropped);
}
void HttpRequest::TriggerOnInternetConnectionTested()
{
    HandToMainThread(ExecuteOnInternetConnectionTested);
}

void HttpRequest::TriggerOnInternetConnectionStillAvailable()
{
    HandToMainThread([] { State().StillAvailable.Raise(); });
}

void HttpRequest::TellConnectionFailed()
{
    // Marked before the record, so that an answer that comes between the two finds it.
    lostByRequest = true;
    auto found = NetworkStatus::NetworkReachability.load();
    while (found != AdapterConnectivity::NotReachable)
        if (NetworkStatus::NetworkReachability.compare_exchange_weak(found, AdapterConnectivity::NotReachable)) {
            VessaDebugTrace::TaggedWarning("HttpRequest",
                                           "The servers did not take a connection or did not answer: they are away");
            return;
        }
}

void HttpRequest::TellServersAnswered()
{
    if (!lostByRequest.load() || !lostByRequest.exchange(false))
        return;
    if (MarkServersFound())
        TriggerOnInternetConnectionAvailable();
}

bool HttpRequest::MarkServersFound()
{
    auto away = AdapterConnectivity::NotReachable;
    return NetworkStatus::NetworkReachability.compare_exchange_strong(
        away, AdapterConnectivity::ReachableViaLocalAreaNetwork);
}

void HttpRequest::RunInMainThread(std::function<void()> action)
{
    // Once the dispatcher has gone the game is closing, and nothing on the main thread would run the action: an
    // answer that arrives then is dropped, as the other hand-overs to the main thread drop theirs.
    const auto dispatcher = Threading::UIThreadDispatcher::Instance();
    if (!dispatcher)
        return;
    auto done = New<ManualResetEvent>();
    dispatcher->InvokeOrEnqueueOnMainThread([action = std::move(action), done] {
        ScopeExit release([&] { done->Set(); });
        action();
    });
    done->Wait();
}

}
