#pragma once

#include "net/download/HttpDownloadRequest.h"

#include <deque>

namespace Vessa::Net {

/// A named queue of downloads, which start from the main thread as its own limit and that over all queues allow.
/// Any thread may use it.
class HttpDownloadControl : public Object {
public:
    static constexpr int Unlimited = -1;

    static inline std::atomic<int> MaxRetries = 0;
    static inline std::atomic<float> RetryDelay = 3;
    static inline std::atomic<int> DefaultInstanceMaxConnections = 1;

    static Ptr<HttpDownloadControl> GetOrCreate(const std::string& name);
    static Ptr<HttpDownloadControl> Instance() { return GetOrCreate("default"); }
    static void SetGlobalMaxConnections(int limit);
    static int GlobalConnectionCount();

    std::string HttpUserAgent = "VantorPlayer";
    std::atomic<int> MaxConnections = DefaultInstanceMaxConnections.load();

    /// A request for this queue, to `Send` once it is ready.
    Ptr<HttpDownloadRequest> CreateDownloadRequest(std::string url, const OptionalText& localPath = {},
                                                   HttpDownloadRequest::Handler successHandler = {},
                                                   HttpDownloadRequest::Handler failureHandler = {},
                                                   HttpDownloadRequest::ProgressReport progressHandler = {});
    /// Creates the request and sends it at once. Without a path the body is saved to a new temporary file.
    Ptr<HttpDownloadRequest> Download(std::string url, HttpDownloadRequest::Handler responseHandler,
                                      HttpDownloadRequest::Handler failureHandler = {},
                                      HttpDownloadRequest::ProgressReport progressHandler = {});
    Ptr<HttpDownloadRequest> Download(std::string url, const OptionalText& localPath,
                                      HttpDownloadRequest::Handler responseHandler,
                                      HttpDownloadRequest::Handler failureHandler = {},
                                      HttpDownloadRequest::ProgressReport progressHandler = {});

    void AddRequest(Ptr<HttpDownloadRequest> request);
    /// Has the main thread start the next download, if the limits allow.
    void Call();

    int ConnectionCount() const;
    Ptr<HttpDownloadRequest> CurrentRequest() const;
    std::deque<Ptr<HttpDownloadRequest>> Requests() const;

private:
    static void CallAll();
    void InternalCall();
    void Execute(const Ptr<HttpDownloadRequest>& request);
    void Finish(const Ptr<HttpDownloadRequest>& request, bool hasArrived);

    std::deque<Ptr<HttpDownloadRequest>> _requests;
    Ptr<HttpDownloadRequest> _currentRequest;
    int _counter = 0;
    int _connectionCount = 0;
};

}
