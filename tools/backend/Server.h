#pragma once

#include "backend/Store.h"
#include "runtime/Bytes.h"

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace LocalBackend {

/// What a server may take besides the game's own calls.
struct ServerSwitches {
    /// A scripted game may move the server's clock on as far as its own when its player is away (POST /test/clock
    /// with the seconds), so that what the server dates sees the same days pass.
    bool FollowsPlayer = false;
    /// The game's developer actions, such as a reset of the voting keys, are taken; without it they are refused.
    bool Developer = false;
    /// The in-app polls are handed out; without it the game is told of none, so that a scripted session that does not
    /// ask for them is not interrupted by one.
    bool Polls = false;
};

/// The game sends one call to a form; a form of more is refused whole, so that no one request runs on for long.
constexpr int MostCallsInAForm = 1;

/// Holds the database for one statement or one call, and lets go when its lock goes.
using DatabaseHold = std::function<std::unique_lock<std::mutex>()>;

/// The answer to a form of the protocol's calls, "{}=[...]"; nothing when the form holds no list of calls, and a
/// failure without "children" for a form of more than `MostCallsInAForm` calls. Each call runs while `hold` holds the
/// database, after its slow part, which runs outside it; without `hold` the caller holds the database itself.
std::optional<Json> AnswerProtocol(std::string_view form, Store& database, const std::string& contentFolder,
                                   const std::string& serverUrl, bool developer, const DatabaseHold& hold = {});

/// The cloud-backup archive stored under that path; empty when there is none.
Bytes BackupArchive(Store& database, const std::string& path);

/// The local stand-in for the game's servers. It listens on loopback from its construction to its destruction.
class Server {
public:
    /// Port 0 picks a free one. Throws when the port or the data folder cannot be had. It answers only requests
    /// addressed to its own loopback address, and none that a web page sent.
    Server(int port, const std::string& dataFolder, std::string contentFolder, ServerSwitches switches = {});
    ~Server();

    const std::string& Url() const { return _url; }

    /// How long a connection may take to send its request's head, from when a worker takes it or from its last answer,
    /// before it is closed. The time that it waits for a free worker does not count.
    static constexpr int HeadSeconds = 3;
    /// A request's body may come as slowly as it likes for so long, from when the guard first sees it under way
    /// (within half a second of its head); from then on, on average since that moment, at no fewer than
    /// `SlowestBody` bytes a second, or it is answered "408 Request Timeout" and closed. A backup on the slowest line
    /// still sends many times that.
    static constexpr int BodyGraceSeconds = 3;
    static constexpr int SlowestBody = 1024;

private:
    class Http;

    void AddRoutes();
    void AddTestClock();
    void ServeProtocol(std::string_view form, httplib::Response& response);
    bool IsAddressedHere(const httplib::Request& request) const;
    /// The content's bundle files, by name.
    std::vector<std::string> BundleNames() const;
    /// The developer scene's test bundle of that place in its list.
    void ServeTestBundle(std::size_t index, const httplib::Request& request, httplib::Response& response,
                         std::size_t dropAfter) const;
    void ServeFile(const std::string& folder, const std::string& name, const httplib::Request& request,
                   httplib::Response& response, std::size_t dropAfter = 0) const;

    std::string _contentFolder;
    std::string _dataFolder;
    std::string _url;
    ServerSwitches _switches;
    std::mutex _databaseMutex;
    Store _database;
    std::unique_ptr<Http> _http;
    std::thread _listener;
};

}
