#pragma once

#include "net/WWWForm_Replacement.h"
#include "net/protocol/ProtocolRequest.h"

#include <atomic>
#include <mutex>
#include <set>

namespace Vessa::Net {
class HttpRequest;
class HttpRequestControl;
}

namespace Vessa::Net::Protocol {

enum class JsonRequestStatus { Idle, Initializing, Connecting, Downloading, Success, Failure };
DESCRIBE_ENUM(JsonRequestStatus, Idle, Initializing, Connecting, Downloading, Success, Failure)

/// An envelope: the calls of one HTTP POST. Once it is sent, the handler of each call runs exactly once, on a
/// queue thread, with its answer or with a node that carries the failure.
class JsonRequest : public Object {
public:
    /// The default control when empty.
    Ptr<HttpRequestControl> HttpRequestController;
    std::string Url;
    WWWForm_Replacement WWWForm;
    /// The highest of its calls.
    int Priority = 0;
    std::atomic<JsonRequestStatus> Status = JsonRequestStatus::Idle;
    /// Set when a queue takes it up.
    std::atomic<bool> IsComplete = false;
    /// Set when its exchange failed before any of it went out, so that the server has seen none of its calls.
    std::atomic<bool> IsUndelivered = false;

    void AddRequest(ProtocolRequest call);
    const std::vector<ProtocolRequest>& Requests() const { return _requests; }
    int RequestsCount() const { return static_cast<int>(_requests.size()); }
    std::string BuildJsonData() const;

    /// An envelope without calls is not sent.
    void Send();

    /// From any thread: one of its calls is no longer waited for, its caller having had its outcome (a time-out). Once
    /// none is, the exchange is cancelled, under way or not yet begun, so that it holds no worker of its queue for
    /// a server that takes its time; its calls then hear of the failure, and those who have had theirs drop it.
    void Abandon();
    /// The exchange under way, which a cancel reaches; the control sets it and clears it once the exchange has ended.
    void Attach(Ptr<HttpRequest> exchange);

    /// How the exchange reports.
    void ResponseHandler(std::string_view text);
    void ErrorHandler(const Error& failure);
    void ProgressHandler(float progress);

private:
    void Execute(JsonResponse node);
    void Answer(const ProtocolRequest& call, JsonResponse node);
    void ThrowIfAnyMissed() const;

    std::vector<ProtocolRequest> _requests;
    std::set<int> _answered;

    std::atomic<int> _abandoned = 0;
    std::atomic<bool> _isCancelled = false;
    std::mutex _exchangeMutex;
    Ptr<HttpRequest> _exchange;
};

}
