#pragma once

#include "net/download/FileDownloader.h"

#include <chrono>
#include <mutex>
#include <optional>

class WorkItem;

namespace Http {
class Request;
class Response;
}

namespace Vessa::Net::FileDownloader {

/// Its inner error is that of the exchange: a SocketError, a FileError, an HTTPRequestStatusException...
class HTTPRequestFileDownloaderException : public Error {
public:
    using Error::Error;
};

/// Worth another try: the connection or the disk gave way, also when this downloader's own error wraps such a
/// failure. Anything else, the server's refusal among them, and no error at all are not.
bool IsTransportFailure(const std::exception_ptr& error);

class HTTPRequestStatusException : public Error {
public:
    using Error::Error;
};

/// Downloads with the game's own HTTP client. Both forms block, so run them on a worker; when they return nothing
/// writes to the target any more. A run is Complete only when the target holds the whole file.
class HTTPRequestFileDownloader : public FileDownloader {
public:
    explicit HTTPRequestFileDownloader(std::string url = {}, std::string outputPath = {});
    HTTPRequestFileDownloader(std::string url, Ptr<Stream> outputStream);

    /// Of the last reply to a download into `OutputStream`; 0 before there is one. A download into a file leaves it.
    std::atomic<int> HTTPStatusCode = 0;

    /// Asks only for what the target lacks and appends it. Every failure goes to `OnError`; what was written stays
    /// for the next try.
    void Download() override;

    /// Writes the whole file to `OutputStream`: `SetupConnection`, `SetUrl(Url)`, `Connect`, `Execute_Blocking`,
    /// `Close`. Every failure is thrown to the caller, and `OnError` hears none: a status other than 200 (no range is
    /// asked for), a chunked reply, a failure of the connection or of the stream, and the end of an exchange that
    /// `Cancel` cut short.
    void SyncDownload();

    /// The steps of the blocking form, which may also fetch several files over one held connection: set up, then
    /// for each file `SetUrl` and `Execute`, then `Close`. Each exchange writes to `OutputStream`; the first whole
    /// file completes the run. A refused status fails its exchange, and the failure comes out of `Execute_Blocking`
    /// or out of the work item's `Wait`.
    void SetupConnection();
    void SetUrl(std::string url);
    /// Sets up first when nothing is. Returns once connected.
    void Connect();
    /// On the client's pool. When not `async` it waits for the exchange, which then counts as whole.
    Ptr<WorkItem> Execute(bool async);
    void Execute_Blocking();
    void Close();

    void Cancel() override;

    /// When the exchange of the running `Download` left the client's queue, to within a millisecond, so that its
    /// server could be asked; none until then, and none of the blocking form. The client's workers serve the whole
    /// game, so a download may wait long for one without anything being slow about its own server.
    std::optional<std::chrono::steady_clock::time_point> ExchangeBegan() const;

private:
    Ptr<Http::Request> NewRequest(const Ptr<Stream>& target);
    Ptr<Http::Request> Held() const;
    void ReportProgress(const Http::Response& response);
    void DownloadToFile();
    void Resume(const Ptr<Stream>& target);
    void PrepareTarget(const Http::Response& response, Stream& target);
    void RequireWhole(const Http::Response& response, Stream& target) const;
    void Discard(Stream& target, bool whole) const;
    HTTPRequestFileDownloaderException RefusalOf(const Http::Response& response) const;

    mutable std::mutex _mutex;
    /// Where the running resume starts: a partial reply reports only from there on.
    std::atomic<std::int64_t> _resumedFrom = 0;
    WeakPtr<Http::Request> _request;
    std::atomic<std::chrono::steady_clock::time_point> _exchangeBegan = std::chrono::steady_clock::time_point::min();
    /// The connection of the blocking form, kept from `SetupConnection` to `Close`.
    Ptr<Http::Request> _held;
};

}
