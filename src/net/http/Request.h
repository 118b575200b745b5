#pragma once

#include "net/http/Response.h"
#include "runtime/formats/Uri.h"
#include "runtime/threading/ManualResetEvent.h"
#include "runtime/threading/WorkItem.h"

class TcpSocket;
class ThreadPool;

namespace Http {

enum class RequestState { Waiting, Reading, Done };

/// One request of the game's own plain HTTP/1.1 client. Set it up, then either `Send` it to the client's pool and
/// poll or wait, or hold a connection: `Connect`, `SendRequest` as often as needed, `CloseConnection`.
/// It connects to the back end only, follows no redirect and never retries. The events are raised on the thread
/// of the exchange; the read-outs and `Cancel` may be used from any.
class Request : public Object {
public:
    explicit Request(std::string method);
    /// A malformed address throws FormatError.
    Request(std::string method, std::string_view uri, Bytes postData = {});

    std::string Method;
    Http::Headers Headers;
    Bytes PostData;
    bool AcceptGzip = false;
    /// Remembers the reply's ETag and sends it next time. The caller keeps the body, as a 304 has none.
    bool UseCache = false;
    /// Leaves the socket without time-outs.
    bool UseDefaults = false;
    std::chrono::milliseconds SendTimeout{30'000};
    std::chrono::milliseconds ReceiveTimeout{30'000};
    int BufferSize = 65536;
    /// The most that the reply's body may hold; a download sets the size that it expects.
    std::int64_t MaxBodySize = Response::DefaultMaxBodySize;
    /// How long the whole exchange may take, from the first byte of the request to the last of the reply; zero for no
    /// limit.
    std::chrono::milliseconds AnswerTimeout{120'000};
    /// A reply that comes, or a request that goes out, from its first byte at less than `Pace.BytesPerSecond` over a
    /// whole `Pace.Span` has stalled: it fails as a socket time-out would, and the servers are marked away.
    ReplyPace Pace = DefaultPace();
    /// The pace that new requests take: a kilobyte a second over 30 s, the span of the socket's time-out, unless set.
    /// Either may be called from any thread.
    static ReplyPace DefaultPace();
    static void SetDefaultPace(ReplyPace pace);
    WorkItemPriority ThreadingPriority = WorkItemPriority::Lowest;
    /// The bound of the passes of `Send`, which run while their number, from 1, is below it: one pass, since each
    /// ends the request's activity; none below 2.
    int MaximumRetryCount = 2;
    /// Takes the reply's body in place of memory.
    Ptr<Stream> OutputStream;
    Stopwatch SendStopwatch{Stopwatch::Source::Real};

    Signal<Request&> OnHeadersReceived;
    Signal<Request&> OnProgress;
    /// Raised by exchanges on a held connection only.
    Signal<Request&> OnComplete;

    /// After a redirect, the new location.
    Uri GetUri() const;
    void SetUri(std::string_view text);

    void Send();
    /// Waits in real time for the end of `Send`, and tells whether it has come.
    [[nodiscard]] bool WaitUntilDone(std::chrono::milliseconds timeout) const { return _done.Wait(timeout); }
    void WaitUntilDone() const { _done.Wait(); }

    /// Failures come out of the work item's `Wait`, or out of the blocking call. The blocking call reads on in a
    /// cancelled work item: its caller decides, from its progress, whether to cancel.
    Ptr<WorkItem> Connect();
    Ptr<WorkItem> SendRequest(bool debug = false);
    void SendRequest_Blocking(bool debug = false);
    void CloseConnection();

    /// Ends the exchange with an error, also one that is stalled or has not begun.
    void Cancel();

    bool IsDone() const { return _done.IsSet(); }
    /// From the start of the work of `Send` to the end of its pass, unless cancelled.
    bool IsActive() const { return _isActive; }
    /// Of `Send`: the exchanges on a held connection pass through Reading only.
    RequestState State() const { return _state; }
    /// Whether any of the request went out: until then the server cannot have acted on it.
    bool HasSentRequest() const { return _hasSent; }
    int RequestId() const { return _requestId; }
    float Progress() const;

    /// What ended `Send`, if it failed; there is then no response.
    std::exception_ptr Exception() const;
    std::string ErrorText() const { return FullText(Exception()); }
    Ptr<Response> GetResponse() const;
    std::string Text() const;

    void WriteToStream(Stream& stream, bool debug = false) const;

    /// One of the host's addresses, at random. They are remembered until flushed; an empty name flushes all.
    static std::string ResolveIp(const std::string& hostName);
    static void FlushCachedIp(const std::string& hostName);

    static ThreadPool& WorkerPool();
    static Signal<const std::string&>& LogMessage();

private:
    void RunPoolExchange();
    /// Refuses an address other than the back end's, and resolves the host once for the request's life.
    void ChooseAddress();
    void OpenConnection();
    /// A cancellable exchange fails as soon as a progress finds its work item cancelled.
    Ptr<Response> Exchange(std::string_view caller, bool debug, bool cancellable);
    void ExchangeOnHeldConnection(std::string_view caller, bool debug, bool cancellable);
    /// Writes the request to the connection under its pace, its send time-out and the exchange's deadline.
    void Transmit(TcpSocket& connection, bool debug,
                  std::optional<std::chrono::steady_clock::time_point> deadline) const;
    std::string Head(bool debug) const;
    /// "Accept-Encoding" when asked for, "Host" and "Keep-Alive", set on the caller's thread.
    void SetHeldConnectionHeaders();
    void LogPhase(std::string phase, std::string status = {}, std::int64_t received = 0) const;

    const int _requestId;
    std::string _hostIp;
    std::atomic<RequestState> _state = RequestState::Waiting;
    std::atomic<bool> _isCancelled = false;
    std::atomic<bool> _isActive = false;
    std::atomic<bool> _hasSent = false;
    ManualResetEvent _done;

    mutable std::mutex _mutex;
    std::optional<Uri> _uri;
    Ptr<TcpSocket> _connection;
    Ptr<Response> _response;
    std::exception_ptr _exception;
};

}
