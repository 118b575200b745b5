/*
 * Packs calls into one form post and shares out the reply among them by id. Calls have to be added
 * before Send, which serialises the list as it stands. ResponseHandler walks the reply tree
 * through Execute, and Answer runs each handler and notes the id in _answered. Any failure on that
 * path, calls left out included, goes to ErrorHandler, which reaches only calls not yet in that
 * set. Abandon and Attach deal with cancelling and share _exchange under its mutex.
 */
#include "net/protocol/JsonRequest.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "net/HttpRequest.h"
#include "net/HttpRequestControl.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace Vessa::Net::Protocol {

void JsonRequest::AddRequest(ProtocolRequest call)
{
    // Read before the move below empties the call. Priority starts at 0, so calls with negative
    // priorities leave it there.
    Priority = std::max(Priority, call.Priority);
    _requests.push_back(std::move(call));
}

std::string JsonRequest::BuildJsonData() const
{
    Json calls = Json::List();
    for (const ProtocolRequest& call : _requests)
        calls.Add(call.ToJsonRequestObject());
    return calls.Serialize();
}

void JsonRequest::Send()
{
    if (_requests.empty())
        return;
    Status = JsonRequestStatus::Initializing;
    Url = HttpRequest::GetProtocolRequestUrl();
    WWWForm = {};
    WWWForm.AddField("{}", BuildJsonData());
    (HttpRequestController ? HttpRequestController : HttpRequestControl::Instance())->AddRequest(Self(this));
}

void JsonRequest::Abandon()
{
    // Only a count is kept, so each call may be given up once at most. With three calls, the first
    // two return here and the third cancels.
    if (++_abandoned < RequestsCount())
        return;
    // Set before the lock is taken, as Attach stores the exchange under that lock and then reads
    // the flag. Whichever comes second sees the other's work, so a cancel cannot slip between
    // them.
    _isCancelled = true;
    std::lock_guard lock(_exchangeMutex);
    if (_exchange)
        _exchange->Cancel();
}

void JsonRequest::Attach(Ptr<HttpRequest> exchange)
{
    std::lock_guard lock(_exchangeMutex);
    _exchange = std::move(exchange);
    if (_exchange && _isCancelled)
        _exchange->Cancel();
}

void JsonRequest::ProgressHandler(float progress)
{
    // -1 is the mark for no download yet; any other value, 0 included, counts as downloading.
    Status = progress == -1 ? JsonRequestStatus::Connecting : JsonRequestStatus::Downloading;
}

void JsonRequest::ResponseHandler(std::string_view text)
{
    // Provisional: ErrorHandler turns it into Failure when anything below throws.
    Status = JsonRequestStatus::Success;
    try {
        // Text that does not parse becomes a null value and so a bare node, which answers nothing;
        // the check after it then reports every call as missing.
        Execute(JsonResponse::ByJson(Json::TryParse(text).value_or(Json())));
        ThrowIfAnyMissed();
    } catch (const std::exception& failure) {
        // A reply that the server garbled or left short is no fault of the game: every call hears of it.
        Log::Warning("JsonRequest:Warning:ResponseHandler(): {}", FullText(failure));
        ErrorHandler(Error(failure.what()));
    }
}

void JsonRequest::ErrorHandler(const Error& failure)
{
    Status = JsonRequestStatus::Failure;
    for (const ProtocolRequest& call : _requests) {
        // Caught for each call, so that one throwing handler does not keep the failure from the
        // rest.
        try {
            Answer(call, {.Type = JsonRequestType::Protocol,
                          .RequestId = call.Id,
                          .Depth = 1,
                          .Data = Json::Table({{"requestId", call.Data["params"]["requestId"]}}),
                          .Exceptions = {failure}});
        } catch (const std::exception& error) {
            VessaDebugTrace::TaggedError("JsonRequest", "ErrorHandler(): {0}", FullText(error));
        }
    }
}

void JsonRequest::Execute(JsonResponse node)
{
    if (node.Type == JsonRequestType::Request)
        return;
    if (node.Type == JsonRequestType::Protocol) {
        const auto call = std::ranges::find(_requests, node.RequestId, &ProtocolRequest::Id);
        if (call == _requests.end()) {
            // The server's mistake, which the calls that it did not answer hear of.
            Log::Warning("JsonResponse:Warning:ExecuteAsProtocol[#{}] : ProtocolRequest not found", node.RequestId);
            return;
        }
        // Passes a copy, because a call without a handler lets the walk go on into the children
        // below. With a handler, the children are left to it.
        Answer(*call, node);
        if (call->JsonResponseHandler)
            return;
    }
    for (JsonResponse& child : node.Children)
        Execute(std::move(child));
}

/// A call whose handler throws stays unanswered, and so hears of that failure next.
void JsonRequest::Answer(const ProtocolRequest& call, JsonResponse node)
{
    // The first answer wins: a repeated id in the reply is dropped, as is a later failure.
    if (_answered.contains(call.Id))
        return;
    node.Bind = call.Bind;
    if (call.JsonResponseHandler)
        call.JsonResponseHandler(node);
    _answered.insert(call.Id);
}

void JsonRequest::ThrowIfAnyMissed() const
{
    // If calls 4, 5 and 6 were sent and only 5 was answered, the error says that 3 were expected
    // and 2 are missing: 4, 6.
    std::vector<std::string> missed;
    for (const ProtocolRequest& call : _requests)
        if (!_answered.contains(call.Id))
            missed.push_back(std::to_string(call.Id));
    if (!missed.empty())
        throw Error("expected {0} JsonResponses but {1} JsonRequests are missing. Missing requests: {2}",
                    _requests.size(), missed.size(), Strings::Join(", ", missed));
}

}
