#pragma once

#include "engine/RealTimeHold.h"
#include "engine/web/WebRequest.h"

#include <atomic>

/// The blocking half of a WebRequest: its own copy of what is asked, run on a worker.
class Transfer {
public:
    explicit Transfer(const WebRequest& request);

    /// Whether the address is on the back end's host and port.
    static bool IsReachable(const std::string& url);

    WebRequest::Answer Run();

    // Any thread may use these while it runs.
    std::atomic<bool> IsAborted = false;
    std::atomic<bool> IsStarted = false;
    std::atomic<int64_t> Received = 0;
    std::atomic<int64_t> Expected = 0;

private:
    WebRequest::Answer ReadFile();
    WebRequest::Answer Exchange();

    std::string _url;
    std::string _method;
    WebRequest::Headers _headers;
    Bytes _body;
    TimeSpan _connectTimeout;
    TimeSpan _timeout;
    int64_t _maxBodySize;
    RealTimeHold _hold;
};
