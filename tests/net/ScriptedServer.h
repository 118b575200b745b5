#pragma once

#include "runtime/threading/ManualResetEvent.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A loopback server that answers each request, one at a time, exactly as it is told to, however badly.
class ScriptedServer {
public:
    enum class Then { Close, Reset, Stall };
    struct Reply {
        std::string Bytes;
        Then Ending = Then::Close;
        /// Sent after the bytes again and again, a pause apart, until so many bytes went or the client hung up.
        std::string Tail;
        std::int64_t TailBytes = 0;
        std::chrono::milliseconds TailPause{0};
        /// A pause between the bytes and the first of the tail, as of a server that thinks.
        std::chrono::milliseconds Think{0};
    };
    using Script = std::function<Reply(const std::string& request)>;
    /// In turn, a connection waits for those before it to end; at once, each is served as it comes, and the script may
    /// be run on several threads together.
    enum class Serving { InTurn, AtOnce };

    explicit ScriptedServer(Script script, Serving serving = Serving::InTurn);
    explicit ScriptedServer(Reply reply) : ScriptedServer([reply](const std::string&) { return reply; }) {}
    ~ScriptedServer();

    static Reply Ok(const std::string& body);

    /// The address of a port that nobody listens on.
    static std::string RefusingUrl();

    int Port() const { return _port; }
    std::string Url() const;
    std::vector<std::string> Requests() const;

private:
    void Serve(int connection);

    Script _script;
    int _listener;
    int _port = 0;
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
    ManualResetEvent _stopping;
    std::thread _thread;
    std::vector<std::thread> _servers;
};
