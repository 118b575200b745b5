#pragma once

#include "net/download/FileDownloader.h"

#include <mutex>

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

    /// Of the last reply; 0 before there is one.
    std::atomic<int> HTTPStatusCode = 0;

    /// Asks only for what the target lacks and appends it. Every failure goes to `OnError`; what was written stays
    /// for the next try.
    void Download() override;

    /// Writes the whole file to `OutputStream`. Every failure is thrown to the caller, and `OnError` hears none: a
    /// status other than 200 (no range is asked for), a chunked reply, a failure of the connection or of the stream.
    void SyncDownload();

    void Cancel() override;

private:
    Ptr<Http::Request> SetupConnection(const Ptr<Stream>& target);
    void DownloadToFile();
    void Resume(const Ptr<Stream>& target);
    void PrepareTarget(const Http::Response& response, Stream& target);
    void RequireWhole(const Http::Response& response, Stream& target) const;
    HTTPRequestFileDownloaderException RefusalOf(const Http::Response& response) const;

    std::mutex _mutex;
    WeakPtr<Http::Request> _request;
};

}
