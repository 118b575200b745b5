#pragma once

#include "net/protocol/JsonRequest.h"
#include "runtime/OrderedMap.h"

class ThreadPool;

namespace Vessa::Net {

/// Sends the protocol's envelopes: each goes to the server, and on the queue, of its first call's data model.
/// Statistics calls run one at a time, in order. Any thread may add a request.
class HttpRequestControl : public Object {
public:
    HttpRequestControl();

    static Ptr<HttpRequestControl> GetOrCreate(const std::string& name);
    static Ptr<HttpRequestControl> Instance() { return GetOrCreate("default"); }

    /// Call at quit: forgets every control, drops what its queues hold and gives what runs a second in all to end.
    static void Reset();

    /// Makes one call to a module of the server, alone or as part of an envelope that the caller sends.
    /// The handler runs once, on a queue thread. Gives the envelope.
    static Ptr<Net::Protocol::JsonRequest> Protocol(std::string protocolName, Json params,
                                                    Net::Protocol::JsonResponse::CallbackHandler callbackHandler = {},
                                                    Value bind = {}, int priority = 0,
                                                    const Ptr<Net::Protocol::JsonRequest>& jsonRequest = {});

    void AddRequest(const Ptr<Net::Protocol::JsonRequest>& envelope);

    int ConnectionCount() const { return _connectionCount; }
    bool IsLocked() const { return _connectionCount > 0; }
    void ResetLock() { GlobalConnectionCount -= _connectionCount.exchange(0); }

    std::string HttpUserAgent = "VantorPlayer";
    /// Sent as the "Cookie" header.
    std::string CookieMonster;

    /// These apply to every exchange of every control.
    static constexpr int DefaultMaxRetries = 0;
    static constexpr float DefaultRetryDelay = 3;
    /// A launch starts with the defaults, whatever the run before it in the process set.
    static inline std::atomic<int> MaxRetries = DefaultMaxRetries;
    static inline std::atomic<float> RetryDelay = DefaultRetryDelay;

    static inline std::atomic<int> GlobalConnectionCount = 0;
    static inline std::atomic<bool> Resetting = false;

private:
    void Execute(const Ptr<Net::Protocol::JsonRequest>& envelope);
    void CountConnection(int change);

    OrderedMap<std::string, Ptr<ThreadPool>> _namedQueues;
    std::atomic<int> _connectionCount = 0;
};

}
