/*
 * Carries an HTTP request through its exchange, either whole on a pool worker or step by step on a
 * connection that the caller holds. `Send` queues `RunPoolExchange`, which chooses an address,
 * connects, exchanges, closes and then signals the end; on a held connection, `OpenConnection`
 * must have run before `ExchangeOnHeldConnection`. Both ways meet in `Exchange`, which writes
 * through `Transmit` and lets a `Response` read the reply. The request's own mutex guards its
 * address, connection, response and exception, while atomics carry the cancel flag and the state
 * between threads. Resolved addresses, ETags and the pool are common to all requests.
 */
#include "net/http/Request.h"

#include "engine/RealTimeHold.h"
#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "net/RequestLogLine.h"
#include "net/ServerSettings.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/ScopeExit.h"
#include "runtime/sockets/TcpSocket.h"
#include "runtime/text/Strings.h"

#include <system_error>

namespace Http {
namespace {
// `Mutex` guards the two maps, the default pace and the random choice. The id counter is atomic,
// and the signal and the pool are used without the lock.
struct Shared {
    std::atomic<int> LastRequestId = 0;
    Signal<const std::string&> LogMessage;
    ThreadPool Pool{Vessa::Net::NetworkPoolSettings("Http.Request", 8, ThreadPriority::Lowest)};

    std::mutex Mutex;
    OrderedMap<std::string, std::vector<std::string>> Addresses;
    OrderedMap<std::string, std::string> ETags;
    ReplyPace DefaultPace{1024, std::chrono::milliseconds(30'000)};
    /// Not the shared source, whose draws a worker would put out of step in a seeded run.
    Random AddressChoice{std::chrono::steady_clock::now().time_since_epoch().count()};
};

/// Never destroyed, since a stalled worker may outlive `main`.
Shared& TheShared()
{
    static auto* shared = new Shared;
    return *shared;
}

std::string KnownETag(const Uri& uri)
{
    std::lock_guard lock(TheShared().Mutex);
    return TheShared().ETags.ValueOr(uri.ToString());
}

void RememberETag(const Uri& uri, std::string tag)
{
    // An empty tag leaves the former one in place, so a reply without an ETag does not make the
    // next request unconditional.
    std::lock_guard lock(TheShared().Mutex);
    if (!tag.empty())
        TheShared().ETags[uri.ToString()] = std::move(tag);
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 307;
}

std::string HeadLine(const std::string& text)
{
    // A break inside a name or value would end its line early and turn the rest into a line of its
    // own, so it is refused before the real break is added.
    if (text.find_first_of("\r\n") != std::string::npos)
        throw ArgumentError("A header must not hold a line break");
    return Strings::ToAscii(text) + "\r\n";
}
}

Request::Request(std::string method) : Method(std::move(method)), _requestId(++TheShared().LastRequestId) {}

Request::Request(std::string method, std::string_view uri, Bytes postData) : Request(std::move(method))
{
    SetUri(uri);
    PostData = std::move(postData);
}

Uri Request::GetUri() const
{
    std::lock_guard lock(_mutex);
    // The address is handed out as a copy made under the lock, since a worker may replace it after
    // a redirect.
    if (!_uri)
        throw StateError("The request has no address");
    return *_uri;
}

void Request::SetUri(std::string_view text)
{
    std::lock_guard lock(_mutex);
    _uri = Uri(text);
}

void Request::Send()
{
    // The event must be reset before the work is queued: reset later, it could wipe out the signal
    // of a quick worker, and not reset at all, it would let a second `Send` look finished at once.
    _done.Reset();
    _state = RequestState::Waiting;
    if (AcceptGzip)
        Headers.Set("Accept-Encoding", "gzip");
    // The hold is made here, on the calling thread, and lives in the queued task, so it spans the
    // wait in the queue as well as the run.
    WorkerPool().Queue(Keep(this, [this, hold = RealTimeHold()] { RunPoolExchange(); }), ThreadingPriority);
}

void Request::RunPoolExchange()
{
    _isActive = true;
    // Runs on every way out, the early return included. The event is set last, so that whoever
    // wakes from `WaitUntilDone` finds the connection closed, the state at `Done` and the outcome
    // stored.
    ScopeExit finish([&] {
        _isActive = false;
        CloseConnection();
        _state = RequestState::Done;
        _done.Set();
    });
    // Below two passes, none: the request ends without a reply, and without a failure.
    if (MaximumRetryCount < 2)
        return;
    std::exception_ptr failure;
    try {
        if (const std::string tag = UseCache ? KnownETag(GetUri()) : ""; !tag.empty())
            Headers.Set("If-None-Match", tag);
        // `Set` replaces the value, so a request sent twice, or sent on to a new location, still
        // carries one Host line.
        Headers.Set("Host", GetUri().Host());
        // The address is chosen before the start is told, so that every line of the exchange names it.
        ChooseAddress();
        LogPhase("START");
        OpenConnection();
        LogPhase("QUEUED");
        LogPhase("DOWNLOADING");
        const auto response = Exchange("Send", false, true);
        OnProgress.Raise(*this);
        _isActive = false;
        CloseConnection();
        LogPhase("END", std::to_string(response->Status), response->Downloaded);
        if (IsRedirect(response->Status))
            SetUri(response->GetHeader("Location"));
        if (UseCache)
            RememberETag(GetUri(), response->GetHeader("etag"));
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    {
        // Both fields change under one lock. A success stores a null pointer, which also clears
        // the failure of an earlier `Send`.
        std::lock_guard lock(_mutex);
        _exception = failure;
        if (failure)
            _response = nullptr;
    }
    if (failure) {
        LogPhase("ERROR", FullText(failure));
        // Any failure, a cancel included, forgets the host's addresses, so that the next request
        // to resolve it asks anew and may get another server.
        FlushCachedIp(GetUri().Host());
    }
}

Ptr<WorkItem> Request::Connect()
{
    return WorkerPool().Queue(Keep(this, &Request::OpenConnection), WorkItemPriority::Lowest);
}

Ptr<WorkItem> Request::SendRequest(bool debug)
{
    SetHeldConnectionHeaders();
    return WorkerPool().Queue(Keep(this, [this, debug] { ExchangeOnHeldConnection("SendRequest", debug, true); }),
                              WorkItemPriority::Lowest);
}

void Request::SendRequest_Blocking(bool debug)
{
    SetHeldConnectionHeaders();
    ExchangeOnHeldConnection("SendRequest_Blocking", debug, false);
}

void Request::ExchangeOnHeldConnection(std::string_view caller, bool debug, bool cancellable)
{
    // Held only while the exchange runs, unlike in `Send`, where it starts with the queueing. A
    // failed exchange throws past both events below, so `OnComplete` never tells of a failure.
    const RealTimeHold hold;
    const auto response = Exchange(caller, debug, cancellable);
    // The whole of what came is the reply's total, before the progress and the end are told.
    response->TotalLength = response->Downloaded.load();
    OnProgress.Raise(*this);
    OnComplete.Raise(*this);
}

void Request::SetHeldConnectionHeaders()
{
    if (AcceptGzip)
        Headers.Set("Accept-Encoding", "gzip");
    Headers.Set("Host", GetUri().Host());
    Headers.Set("Keep-Alive", "timeout=5, max=20");
}

// The pool's path comes here twice, first by itself and then through `OpenConnection`. The second
// call finds `_hostIp` filled and only repeats the back end check.
void Request::ChooseAddress()
{
    const Uri uri = GetUri();
    if (!Vessa::Net::ServerSettings::MayContact(uri))
        throw SocketError("Cannot connect to {}: it is not the back end", uri.Authority());
    if (_hostIp.empty())
        _hostIp = ResolveIp(uri.Host());
}

void Request::OpenConnection()
{
    ChooseAddress();
    const Uri uri = GetUri();

    auto connection =
        New<TcpSocket>(UseDefaults ? TcpOptions{{}, {}, false} : TcpOptions{SendTimeout, ReceiveTimeout, true});
    // A request cancelled by now stores a socket that was never connected. `Exchange` meets the
    // same flag and throws before it uses that socket.
    if (!_isCancelled) {
        try {
            connection->Connect(_hostIp, uri.Port());
        } catch (const SocketError&) {
            // A back end that takes no connection is away; one that answers, even with an error, is there.
            if (!_isCancelled)
                Vessa::Net::HttpRequest::TellConnectionFailed();
            throw;
        }
    }
    // The lock is taken only to hand over the connection. Held during `Connect`, it would block
    // `Cancel` and the read-outs for as long as the server takes to accept.
    std::lock_guard lock(_mutex);
    _connection = std::move(connection);
}

Ptr<Response> Request::Exchange(std::string_view caller, bool debug, bool cancellable)
{
    auto response = New<Response>();
    response->BufferSize = BufferSize;
    response->MaxBodySize = MaxBodySize;
    response->Pace = Pace;
    // One point in time bounds both directions: of the default 120 s, a request that takes 50 s to
    // go out leaves 70 s for the reply.
    if (AnswerTimeout.count() > 0)
        response->Deadline = std::chrono::steady_clock::now() + AnswerTimeout;
    response->OnHeadersReceived.Add(this, [this](Response&) { OnHeadersReceived.Raise(*this); });
    // The throw travels out through the response's read loop and ends the exchange. It heeds the
    // pool's work item, whereas `_isCancelled` belongs to `Cancel`.
    response->OnProgress.Add(this, [this, cancellable](Response&) {
        if (cancellable && WorkItem::IsCurrentCanceled()) {
            Log::Info("Work is cancelled");
            throw HttpException("Cancelled download");
        }
        OnProgress.Raise(*this);
    });
    const Uri uri = GetUri();
    // The text is built now and captured by value, so the handler names the address that this
    // exchange began with. Caller Send, host h, port 80 and path /a give
    // "HTTPRequest:Send:h:80:/a".
    response->OnReadFailure = [breadcrumb = fmt::format("HTTPRequest:{}:{}:{}:{}", caller, uri.Host(), uri.Port(),
                                                        uri.AbsolutePath())](const std::exception& error) {
        Vessa::Diagnostics::CrashTrail::BreadCrumb(breadcrumb);
        Vessa::VessaDebugTrace::TaggedWarning("Request", "ReadStatusFromStream(inputStream): Exception: {0}",
                                              FullText(error));
    };

    // The response is published before the flag is read, and `Cancel` sets the flag before it
    // takes this lock. So a concurrent `Cancel` either finds the response and cancels it, or has
    // already set the flag that is tested below. Testing the flag first would leave a gap between
    // the two.
    std::unique_lock lock(_mutex);
    const Ptr<TcpSocket> connection = _connection;
    _response = response;
    lock.unlock();
    if (_isCancelled) {
        Log::Info("HTTP told to cancel");
        throw HttpException("Cancelled download");
    }

    // Only a time-out, `StalledReplyError` included, marks the servers away here. An
    // `HttpException`, such as a passed deadline or a cancel, goes through without that.
    try {
        SendStopwatch.Restart();
        // Set before the first byte moves, so that `HasSentRequest` can err only towards yes. No
        // later `Send` clears it.
        _hasSent = true;
        Transmit(*connection, debug, response->Deadline);
        SendStopwatch.Stop();
        _state = RequestState::Reading;
        response->ReadFromStream(*connection, OutputStream.get());
    } catch (const SocketTimeoutError&) {
        // A server that stops taking the request, or takes it and then says nothing for the whole time-out, or that
        // takes the one or drips the other below its pace, is no nearer than one that takes no connection: the game
        // looks for it again until it answers, and its screens say so meanwhile.
        if (!_isCancelled)
            Vessa::Net::HttpRequest::TellConnectionFailed();
        throw;
    }
    // Any reply read to its end counts as an answer, whatever its status: a 500 proves that the
    // server is there.
    Vessa::Net::HttpRequest::TellServersAnswered();
    return response;
}

std::string Request::Head(bool debug) const
{
    const std::string requestLine = fmt::format("{} {} HTTP/1.1", Strings::ToUpper(Method), GetUri().PathAndQuery());
    if (debug)
        Log::Info("Request:{}", requestLine);
    std::string head = HeadLine(requestLine);
    // A name with several values gets a line for each, in the order in which they were added.
    for (const auto& [name, values] : Headers)
        for (const std::string& value : values)
            head += HeadLine(name + ":" + value);
    // The length is filled in only when there is a body and the caller gave none: 12 bytes of data
    // add "content-length: 12".
    if (!PostData.empty() && Headers.First("Content-Length").empty())
        head += HeadLine(fmt::format("content-length: {}", PostData.size()));
    // Each line already ends in its break, so one more makes the empty line that parts the head
    // from the body.
    return head + "\r\n";
}

// Writes the same bytes as `Transmit`, but without its pace, deadline or look at the cancel flag.
void Request::WriteToStream(Stream& stream, bool debug) const
{
    stream.WriteText(Head(debug));
    stream.Write(PostData);
}

void Request::Transmit(TcpSocket& connection, bool debug,
                       std::optional<std::chrono::steady_clock::time_point> deadline) const
{
    using Clock = std::chrono::steady_clock;
    // The socket's own send time-out would end only a write that moves nothing at all, and then after a whole time-out
    // per call: a server that stops reading a large body, or takes it a byte now and then, held the worker for hours.
    // So the request goes out in what the connection takes at once, and between two looks the wait is short enough
    // for the pace, the time-out of silence and the deadline to be judged as they fall due.
    constexpr auto Look = std::chrono::milliseconds(100);
    // The head needs a name of its own, because the spans below point into it until the last byte
    // has gone.
    const std::string head = Head(debug);
    // Zero switches off only the time-out of silence. The pace and the deadline hold with
    // `UseDefaults` too.
    const std::chrono::milliseconds silence = UseDefaults ? std::chrono::milliseconds(0) : SendTimeout;
    PaceMeter meter(Pace);
    // Counts from now, not from the first byte as the meter does, so a connection that takes
    // nothing at all is timed as well.
    auto lastMoved = Clock::now();
    for (ByteSpan part : {AsBytes(head), ByteSpan(PostData)}) {
        while (!part.empty()) {
            if (_isCancelled)
                throw HttpException("Cancelled download");
            const std::size_t moved = connection.WriteSome(part);
            part = part.subspan(moved);
            const auto now = Clock::now();
            if (moved > 0)
                lastMoved = now;
            // Also asked when nothing moved, so a span can fall due while the peer is not reading.
            // At 1024 bytes a second, a span of 30 s asks for 30,720 bytes, and 20,000 fall short.
            if (meter.HasStalled(moved))
                throw StalledReplyError("The request went out at less than {} bytes a second for {} s",
                                        Pace.BytesPerSecond, std::chrono::duration<double>(Pace.Span).count());
            if (deadline && now > *deadline)
                throw HttpException("The request took too long to go out");
            // While bytes move, the next write is tried at once. Only a write that took nothing
            // goes on to the silence check and the wait.
            if (moved > 0)
                continue;
            if (silence.count() > 0 && now - lastMoved >= silence)
                throw SocketTimeoutError("Cannot send: {}", std::generic_category().message(ETIMEDOUT));
            (void)connection.WaitUntilWritable(Look);
        }
    }
}

void Request::CloseConnection()
{
    // The member is emptied as it is closed, so the second call that `RunPoolExchange` makes on
    // its way out finds nothing to do.
    std::lock_guard lock(_mutex);
    if (auto connection = std::exchange(_connection, nullptr))
        connection->Close();
}

void Request::Cancel()
{
    // Nothing sets this flag back, so a cancelled request stays cancelled and a new exchange needs
    // a new request.
    _isCancelled = true;
    _isActive = false;
    std::lock_guard lock(_mutex);
    if (_response)
        _response->Cancel();
    if (_connection)
        _connection->Close();
}

float Request::Progress() const
{
    const auto response = GetResponse();
    // Without a response or a known length the progress is 0, which also keeps the division from a
    // zero. 250 of 1000 bytes give 0.25.
    const std::int64_t length = response ? response->ContentLength.load() : 0;
    return length == 0 ? 0 : static_cast<float>(response->Downloaded) / static_cast<float>(length);
}

std::exception_ptr Request::Exception() const
{
    std::lock_guard lock(_mutex);
    return _exception;
}

Ptr<Response> Request::GetResponse() const
{
    std::lock_guard lock(_mutex);
    return _response;
}

std::string Request::Text() const
{
    const auto response = GetResponse();
    return response ? response->Text() : "";
}

void Request::LogPhase(std::string phase, std::string status, std::int64_t received) const
{
    // With no listener the line is not even put together.
    if (LogMessage().IsEmpty())
        return;
    const Uri uri = GetUri();
    LogMessage().Raise(Vessa::Net::RequestLogLine{uri.Host() + "/" + _hostIp, uri.Port(), Method, "HR", _requestId,
                                                  uri.PathAndQuery(), std::ssize(PostData), std::move(phase),
                                                  std::move(status), received}
                           .ToString());
}

std::string Request::ResolveIp(const std::string& hostName)
{
    Shared& shared = TheShared();
    std::unique_lock lock(shared.Mutex);
    auto addresses = shared.Addresses.ValueOr(hostName);
    if (addresses.empty()) {
        // Resolving may take long, and the lock is shared by all requests, so it is let go
        // meanwhile. Two threads may then resolve the same host, and the later one's list replaces
        // the other's.
        lock.unlock();
        addresses = TcpSocket::Resolve(hostName);
        // Many servers listen on IPv4 only, so the others take part only when there is nothing else.
        const auto isVersion6 = [](const std::string& address) { return Strings::Contains(address, ":"); };
        // One IPv4 address and two IPv6 ones leave the IPv4 one; two IPv6 ones alone both stay.
        if (!std::ranges::all_of(addresses, isVersion6))
            std::erase_if(addresses, isVersion6);
        // The lock is needed again for the map and, further down, for the shared random source. An
        // empty result is not stored, so the next call asks again, and the host name itself stands
        // in for the address.
        lock.lock();
        if (!addresses.empty())
            shared.Addresses[hostName] = addresses;
    }
    return addresses.empty() ? hostName : shared.AddressChoice.Pick(addresses);
}

void Request::FlushCachedIp(const std::string& hostName)
{
    // Touches later look-ups only: a request that has already chosen its address keeps it in
    // `_hostIp`.
    std::lock_guard lock(TheShared().Mutex);
    if (hostName.empty())
        TheShared().Addresses.clear();
    else
        TheShared().Addresses.erase(hostName);
}

ThreadPool& Request::WorkerPool()
{
    return TheShared().Pool;
}

ReplyPace Request::DefaultPace()
{
    std::lock_guard lock(TheShared().Mutex);
    return TheShared().DefaultPace;
}

void Request::SetDefaultPace(ReplyPace pace)
{
    // Requests that exist already keep their pace, as each copies the default when it is made.
    std::lock_guard lock(TheShared().Mutex);
    TheShared().DefaultPace = pace;
}

Signal<const std::string&>& Request::LogMessage()
{
    return TheShared().LogMessage;
}

}
