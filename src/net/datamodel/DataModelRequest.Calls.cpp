#include "net/datamodel/DataModelRequest.h"

#include "engine/scene/Frame.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "net/HttpRequest.h"
#include "net/HttpRequestControl.h"
#include "net/NetworkThreads.h"
#include "net/RequestLogLine.h"
#include "net/datamodel/PersistentModelRequest.h"
#include "runtime/Log.h"
#include "runtime/formats/Uri.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"

namespace Vessa::Net::Datamodel {
namespace {
constexpr int MaxHitchHikersRequests = 10;
constexpr double HitchHikersRequestsTimeout = 10;

struct Shared {
    std::atomic<int> NextRequestId = 0;
    /// Counts the resets, so that a call can tell that its run is over.
    std::atomic<int> Run = 0;
    Signal<const std::string&> LogMessage;
    DateTime LastHitchHikerJsonRequestSent = Clock::Now();

    std::mutex CacheMutex;
    OrderedMap<std::string, DataMatrix> Cache;
};

/// Never destroyed, since a stalled worker may outlive `main`.
Shared& TheShared()
{
    static auto* shared = new Shared;
    return *shared;
}

/// Every quit ends the run of the calls, whether or not the game closed its stores first: an answer that a worker
/// brings in later is dropped, and the next launch in the process numbers its calls afresh, as a new process would.
const FrameHook endTheRun(FramePhase::Shutdown, DataModelRequest::ResetCache);

std::string ServerFailureText(const Json& failure)
{
    std::string text = fmt::format("Exception from server: {0}", failure.At("message").ToString());
    for (const auto& [key, value] : failure.Members())
        if (key != "message")
            text += fmt::format("\n{0} : {1}", key, value.IsList() ? "" : value.ToString());
    return text;
}
}

/// One commit. It holds all that the queue thread needs, as the request itself may be in use for the next one.
struct DataModelRequest::Call {
    std::string Model;
    std::string Action;
    bool IsFind = false;
    std::string QueryId;
    int Id = TheShared().NextRequestId++;
    int Run = TheShared().Run;
    std::atomic<bool> HasEnded = false;
    WeakPtr<Protocol::JsonRequest> Envelope;

    /// Hands the call's outcome to the main thread, unless it has had one.
    void End(std::function<void()> outcome)
    {
        if (!HasEnded.exchange(true) && Run == TheShared().Run)
            HandToMainThread(std::move(outcome));
    }

    void LogPhase(std::string phase, std::string status = {}) const
    {
        if (LogMessage().IsEmpty())
            return;
        const Uri server(HttpRequest::GetProtocolRequestUrl());
        LogMessage().Raise(RequestLogLine{server.Host(), server.Port(), "POST", "DM", Id, Model + "/" + Action, 0,
                                          std::move(phase), std::move(status)}
                               .ToString());
    }
};

void DataModelRequest::Commit(const Ptr<Protocol::JsonRequest>& envelope)
{
    if (!AnswerFromCache()) {
        if (_isPersistent && !HttpRequest::IsInternetConnectionAvailable())
            QueueOffline();
        else
            Send(envelope);
    }
    Reset();
}

bool DataModelRequest::AnswerFromCache()
{
    if (!UseCache || _total <= 0)
        return false;
    std::unique_lock lock(TheShared().CacheMutex);
    const auto cached = TheShared().Cache.find(GetQueryId());
    if (cached == TheShared().Cache.end())
        return false;
    DataMatrix table = cached->second;
    lock.unlock();
    HandToMainThread(Keep(this, [this, table = std::move(table)] {
        if (auto handler = _dataMatrixHandler)
            handler(table, *this);
    }));
    return true;
}

void DataModelRequest::Send(const Ptr<Protocol::JsonRequest>& envelope)
{
    // A call of an action that the model does not declare has no arguments to send; it fails before it takes an id.
    if (!ContainsAction(_actionName))
        throw KeyError("The data model {} declares no action {}", _model->Name, _actionName);
    auto call = New<Call>(_model->Name, _actionName, IsFind(), UseCache ? GetQueryId() : "");
    call->LogPhase("START");
    call->Envelope = HttpRequestControl::Protocol(
        ProtocolName, GetRequestParameters(call->Id),
        Keep(this, [this, call](const Protocol::JsonResponse& node) { RequestHandler(*call, node); }), {},
        static_cast<int>(_priority), envelope);
    if (SetTimeOut)
        HandToMainThread(WatchForTimeOut(call));
}

void DataModelRequest::QueueOffline() const
{
    // Built first, so that an action the model does not declare fails here too.
    Json parameters = GetRequestParameters();
    if (!_persistentTokenHandler)
        return;
    const PersistentModelRequest entry(std::move(parameters), static_cast<int>(_priority));
    PersistentModelRequest::Add(entry);
    _persistentTokenHandler(entry.Token);
}

Routine DataModelRequest::WatchForTimeOut(Ptr<Call> call)
{
    for (int count = 0; count < TimeOutCount && !call->HasEnded; ++count)
        co_yield ContinueAfterSeconds{1};
    if (call->HasEnded)
        co_return;
    const Error failure(call->Action + " Time out");
    Log::Error("{}", failure.Message());
    IsTimeOut = true;
    HandleError(*call, {failure});
    // Nobody waits for the exchange now: left to run, it would hold a worker of its queue for as long as the server
    // takes, and the calls behind it would time out in turn though the server answered them at once.
    if (const auto envelope = call->Envelope.Lock())
        envelope->Abandon();
}

void DataModelRequest::RequestHandler(Call& call, const Protocol::JsonResponse& node)
{
    if (const Json& failure = node.GetData("exception"); failure.IsTable()) {
        const std::string text = ServerFailureText(failure);
        call.LogPhase("ERROR", text);
        HandleError(call, {Error(call.Action + "::" + text)});
    } else if (!node.Exceptions.empty()) {
        HandleError(call, node.Exceptions);
    } else {
        call.LogPhase("END");
        call.IsFind ? HandleDataMatrix(call, node) : HandleJsonResponse(call, node);
    }
}

// The handlers are copied before they are called, since they may replace themselves.

void DataModelRequest::HandleError(Call& call, std::vector<Error> failures)
{
    call.End(Keep(this, [this, failures = std::move(failures)] {
        if (auto handler = ErrorHandler)
            handler(failures);
    }));
}

void DataModelRequest::HandleJsonResponse(Call& call, const Protocol::JsonResponse& node)
{
    SuccessfulComeBack = true;
    call.End(Keep(this, [this, node] {
        if (auto handler = _jsonResponseHandler)
            handler(node, *this);
    }));
}

void DataModelRequest::HandleDataMatrix(Call& call, const Protocol::JsonResponse& node)
{
    DataMatrix table = DataMatrix::FromReply(node.Data);
    const Json& totalCell = node.GetData("total");
    const auto total = totalCell.IsNull() ? std::nullopt : std::optional(ParseInt(totalCell.ToString()));
    if (!call.QueryId.empty()) {
        std::lock_guard lock(TheShared().CacheMutex);
        TheShared().Cache[call.QueryId] = table;
    }
    call.End(Keep(this, [this, table = std::move(table), total] {
        _total = total.value_or(_total);
        if (auto handler = _dataMatrixHandler)
            handler(table, *this);
    }));
}

DataModelRequest& DataModelRequest::Invalidate()
{
    std::lock_guard lock(TheShared().CacheMutex);
    if (!TheShared().Cache.empty())
        TheShared().Cache.erase(GetQueryId());
    return *this;
}

void DataModelRequest::Purge()
{
    std::lock_guard lock(TheShared().CacheMutex);
    TheShared().Cache.clear();
}

void DataModelRequest::ResetCache()
{
    ++TheShared().Run;
    TheShared().NextRequestId = 0;
    Purge();
}

void DataModelRequest::SendHitchHikersRequests()
{
    if (!EnableHitchHikersRequests || !HitchHikerJsonRequest)
        return;
    DateTime& lastSent = TheShared().LastHitchHikerJsonRequestSent;
    if (HitchHikerJsonRequest->RequestsCount() != MaxHitchHikersRequests &&
        (Clock::Now() - lastSent).TotalSeconds() <= HitchHikersRequestsTimeout)
        return;
    std::exchange(HitchHikerJsonRequest, nullptr)->Send();
    lastSent = Clock::Now();
}

Signal<const std::string&>& DataModelRequest::LogMessage()
{
    return TheShared().LogMessage;
}

}
