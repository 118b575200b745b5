#include "backend/Server.h"

#include "backend/DataModel.h"
#include "backend/Sockets.h"
#include "backend/models/ContestWorld.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <httplib.h>
#include <map>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalBackend {
namespace {
constexpr auto Loopback = "127.0.0.1";
/// The largest body of the protocol's form, which carries a backup's archive.
constexpr std::size_t LargestRequest = 32 << 20;
/// The largest body of any other action, such as the store's: one JSON object of a few fields.
constexpr std::size_t LargestAction = 1 << 20;
/// Enough for many requests that are slow to come, beside the game's own.
constexpr std::size_t WorkerCount = 128;

std::string DatabasePath(const std::string& dataFolder)
{
    std::filesystem::create_directories(dataFolder);
    return Path::Join(dataFolder, "backend.db");
}

Json Failure(std::string message)
{
    return Json::Table({{"message", std::move(message)}});
}

/// The answer to a form that is refused whole.
Json Refused(std::string message)
{
    return Json::Table(
        {{"type", "header"}, {"build", 1}, {"data", Json::Table({{"exception", Failure(std::move(message))}})}});
}

/// The list in the form's one field, "{}".
std::optional<Json> CallsIn(std::string_view form)
{
    const std::string field = PercentEncoding::Decode(Strings::Replace(form, "+", " "));
    auto calls = field.starts_with("{}=") ? Json::TryParse(std::string_view(field).substr(3)) : std::nullopt;
    return calls && calls->IsList() ? calls : std::nullopt;
}

/// Empty unless the name leads, also through links, to a file inside the folder.
std::optional<std::filesystem::path> FileInside(const std::string& folder, const std::string& name)
{
    std::error_code error;
    const auto root = std::filesystem::canonical(folder, error);
    const auto file = std::filesystem::canonical(root / name, error);
    const bool isInside = !root.empty() && !file.empty() && std::ranges::mismatch(root, file).in1 == root.end();
    return isInside && std::filesystem::is_regular_file(file, error) ? std::optional(file) : std::nullopt;
}

/// The server's own files, which no route serves, also when the data folder is the content folder.
bool IsServersOwn(const std::string& dataFolder, const std::filesystem::path& file)
{
    std::error_code error;
    const std::string name = file.filename().string();
    return std::filesystem::equivalent(file.parent_path(), dataFolder, error) &&
           (name.starts_with("backend.db") || name == ".lock");
}

/// The port of a socket's own end, or of its peer's; 0 when it has none.
int PortOf(int socket, bool isPeer)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const auto named = reinterpret_cast<sockaddr*>(&address);
    if ((isPeer ? getpeername(socket, named, &length) : getsockname(socket, named, &length)) != 0)
        return 0;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    return address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port) : 0;
}
}

/// The library reads a request's head line by line and its body block by block, each read with its own time-out, so a
/// client that sends a byte now and then holds a worker for as long as it likes. A guard looks at the server's
/// connections twice a second. It shuts those that have waited for a head for more than `HeadSeconds`, since a worker
/// began to read them or since their last answer was sent; the library then ends them as a closed connection. A body
/// may come as slowly as it likes for `BodyGraceSeconds`; from then on what has come of it since the guard first saw
/// it under way must keep up with `SlowestBody` bytes a second, or the client is told "408 Request Timeout" and the
/// connection shut. A connection still queued for a worker waits for none: it is not late while no one reads it, and
/// cutting it would refuse a sound client whenever slow ones keep every worker. Once the body is read, when its
/// route's handler begins, and until the answer is sent, however long the handler and the answer take, the
/// connection waits for none.
class Server::Http : public httplib::Server {
public:
    Http() : _guard([this] { Guard(); })
    {
        new_task_queue = [this] { return new Workers(*this); };
    }

    ~Http() override
    {
        {
            std::lock_guard lock(_mutex);
            _isEnding = true;
        }
        _wake.notify_all();
        _guard.join();
    }

    std::atomic<int> Port = 0;

    /// Binds the loopback port, or any free one for 0; the port, or -1 when it cannot be had.
    int Bind(int port)
    {
        std::lock_guard lock(_listening);
        return BindHeld(port);
    }

    /// Accepts on the bound port until `Stop`. The library ends its accept loop by itself, closing the socket, when
    /// an accept fails otherwise than for a full table of descriptors or a signal; the game and the scripts know the
    /// port, so it is said on stderr and the same port is bound again, after a short pause while it cannot be had.
    void Listen()
    {
        for (;;) {
            errno = 0;
            listen_after_bind();
            const int error = errno;
            std::unique_lock lock(_listening);
            close(_listeningCopy);
            _listeningCopy = -1;
            if (_isStopping)
                return;
            fmt::print(stderr, "qoxa-backend: stopped accepting connections on port {} ({}); listening again\n",
                       Port.load(), error != 0 ? std::strerror(error) : "no error given");
            while (BindHeld(Port) < 0)
                if (_stopped.wait_for(lock, std::chrono::milliseconds(100), [this] { return _isStopping; }))
                    return;
        }
    }

    /// Ends `Listen`, at once or as soon as it has let go of its socket; a stop while the port is being bound again
    /// ends it too. May come more than once.
    void Stop()
    {
        std::lock_guard lock(_listening);
        _isStopping = true;
        if (_listeningCopy >= 0)
            shutdown(_listeningCopy, SHUT_RDWR);
        _stopped.notify_all();
    }

    /// Each route's handler begins once its request's body has been read, but for a handler that reads the body
    /// itself, which says when it has with `BodyCame`.
    using httplib::Server::Get;
    using httplib::Server::Post;
    Http& Get(const std::string& pattern, Handler handler)
    {
        httplib::Server::Get(pattern, BodyRead(std::move(handler)));
        return *this;
    }
    /// The body is read here, in blocks, and refused past `LargestAction` bytes however it is sent: the library
    /// would read a body that comes in chunks whole, of any size.
    Http& Post(const std::string& pattern, Handler handler)
    {
        httplib::Server::Post(pattern, [this, handler = std::move(handler)](const httplib::Request& request,
                                                                            httplib::Response& response,
                                                                            const httplib::ContentReader& read) {
            std::string body;
            const bool isWhole = read([&](const char* bytes, std::size_t count) {
                return body.append(bytes, count).size() <= LargestAction;
            });
            BodyCame();
            if (!isWhole) {
                RefuseBody(response, body.size() > LargestAction);
                return;
            }
            httplib::Request whole = request;
            whole.body = std::move(body);
            handler(whole, response);
        });
        return *this;
    }

    /// Answers a request whose body was not read whole, and ends its connection once the answer is sent, so that
    /// what is left of the body is never read as the next request.
    void RefuseBody(httplib::Response& response, bool isTooLarge)
    {
        response.status = isTooLarge ? 413 : 400;
        response.set_header("Connection", "close");
        if (isTooLarge)
            response.set_content(Failure("The request is larger than this route takes").Serialize(),
                                 "application/json");
        EndsAfterAnswer = true;
    }

    /// On the worker that reads the connection, when the request's head has come and whether a body follows it.
    void HeadCame(bool hasBody) { Await(hasBody ? Awaited::Body : Awaited::Nothing); }

    /// On the worker that reads the connection.
    void BodyCame() { Await(Awaited::Nothing); }

    /// On the worker that reads the connection, once an answer has been sent.
    void Answered()
    {
        Await(Awaited::Head);
        if (std::exchange(EndsAfterAnswer, false) && ReadConnection != 0)
            for (const auto& [socket, inode] : Connections())
                if (inode == ReadConnection)
                    shutdown(socket, SHUT_RDWR);
    }

private:
    /// The workers, which tell the guard when each of them begins and ends to read its connection.
    class Workers : public httplib::TaskQueue {
    public:
        explicit Workers(Http& http) : _http(http), _pool(WorkerCount) {}

        /// On the listener, at once after the connection's accept.
        void enqueue(std::function<void()> serve) override
        {
            const ino_t connection = _http.Accepted();
            _pool.enqueue([&http = _http, connection, serve = std::move(serve)] {
                http.Reading(connection);
                serve();
                http.Closed(connection);
            });
        }

        void shutdown() override { _pool.shutdown(); }

    private:
        Http& _http;
        httplib::ThreadPool _pool;
    };

    /// A connection, known for its lifetime by the inode of its socket, which no later socket takes while it is open.
    struct Connection {
        int Socket = -1;
        ino_t Inode = 0;
    };

    enum class Awaited { Head, Body, Nothing };

    /// What a connection that a worker reads waits for, and since when. For a body, since the guard first saw it
    /// under way, and the bytes that the connection had received by then.
    struct Wait {
        Awaited For = Awaited::Head;
        std::chrono::steady_clock::time_point Since = std::chrono::steady_clock::now();
        std::optional<std::uint64_t> Received;
    };

    Handler BodyRead(Handler handler)
    {
        return [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            BodyCame();
            handler(request, response);
        };
    }

    void Await(Awaited awaited)
    {
        std::lock_guard lock(_mutex);
        if (const auto read = _reading.find(ReadConnection); read != _reading.end())
            read->second = {.For = awaited};
    }

    /// The connection that the listener has just accepted: the only one that neither waits for a worker nor is read.
    /// 0 when it cannot be told, and then it is never cut.
    ino_t Accepted()
    {
        std::lock_guard lock(_mutex);
        for (const auto& [socket, inode] : Connections())
            if (!_queued.contains(inode) && !_reading.contains(inode)) {
                _queued.insert(inode);
                return inode;
            }
        return 0;
    }

    void Reading(ino_t connection)
    {
        ReadConnection = connection;
        EndsAfterAnswer = false;
        std::lock_guard lock(_mutex);
        _queued.erase(connection);
        if (connection != 0)
            _reading[connection] = {};
    }

    void Closed(ino_t connection)
    {
        ReadConnection = 0;
        std::lock_guard lock(_mutex);
        _reading.erase(connection);
    }

    /// Under `_listening`. The stop shuts the listening socket down through a descriptor of its own,
    /// `_listeningCopy`, rather than through the library, whose stop takes effect only once its loop runs, and would
    /// shut and close its own descriptor even after the loop has ended by itself and closed it, when the number may be
    /// another file's. A listening socket that is shut down fails every accept, also one that has not begun yet.
    int BindHeld(int port)
    {
        const int bound = port == 0 ? bind_to_any_port(Loopback) : bind_to_port(Loopback, port) ? port : -1;
        if (bound < 0)
            return -1;
        // The library queues only a handful of connections not yet accepted; past them the system drops the next
        // one's opening, which its client sends again only a second or more later.
        ::listen(svr_sock_, SOMAXCONN);
        _listeningCopy = fcntl(svr_sock_, F_DUPFD_CLOEXEC, 0);
        if (_listeningCopy < 0) {
            // Without it no stop could end the loop; the library binds afresh next time.
            close(svr_sock_);
            return -1;
        }
        return bound;
    }

    /// Under the lock, so that a connection is not shut while a worker begins or ends to read it.
    void Guard()
    {
        std::unique_lock lock(_mutex);
        while (!_wake.wait_for(lock, std::chrono::milliseconds(500), [this] { return _isEnding; })) {
            if (Port == 0)
                continue;
            const auto now = std::chrono::steady_clock::now();
            for (const auto& [socket, inode] : Connections())
                if (const auto read = _reading.find(inode); read != _reading.end())
                    if (IsOverdue(read->second, socket, now))
                        shutdown(socket, SHUT_RDWR);
        }
    }

    /// Under the lock. A body's first look only starts its count.
    static bool IsOverdue(Wait& wait, int socket, std::chrono::steady_clock::time_point now)
    {
        const std::chrono::duration<double> waited = now - wait.Since;
        if (wait.For == Awaited::Head)
            return waited > std::chrono::seconds(HeadSeconds);
        const auto received = wait.For == Awaited::Body ? BytesReceived(socket) : std::nullopt;
        if (!received)
            return false;
        if (!wait.Received) {
            wait = {.For = Awaited::Body, .Since = now, .Received = received};
            return false;
        }
        if (waited < std::chrono::seconds(BodyGraceSeconds) ||
            double(*received - *wait.Received) >= SlowestBody * waited.count())
            return false;
        // The worker is reading, not writing: the answer goes out whole before the connection is shut.
        constexpr std::string_view late =
            "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        send(socket, late.data(), late.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return true;
    }

    /// The descriptors of this process that are connections to the server's port.
    std::vector<Connection> Connections() const
    {
        std::vector<Connection> connections;
        const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("/proc/self/fd"), closedir);
        if (!folder)
            return connections;
        struct stat status{};
        while (const dirent* entry = readdir(folder.get()))
            if (const auto socket = TryParseInt(entry->d_name); socket && PortOf(*socket, false) == Port)
                if (PortOf(*socket, true) != 0 && fstat(*socket, &status) == 0)
                    connections.push_back({*socket, status.st_ino});
        return connections;
    }

    /// The connection that this worker reads; 0 on other threads.
    static thread_local ino_t ReadConnection;
    /// Whether the connection that this worker reads ends once its answer is sent.
    static thread_local bool EndsAfterAnswer;

    std::mutex _mutex;
    std::condition_variable _wake;
    bool _isEnding = false;
    /// The connections accepted and not yet taken by a worker.
    std::set<ino_t> _queued;
    /// For each connection that a worker reads, what it waits for.
    std::map<ino_t, Wait> _reading;
    std::thread _guard;

    /// The listener's state: accepting while `_listeningCopy` is open and `_isStopping` is not set; ended by itself
    /// while `_listeningCopy` is open and `Listen` has not yet taken the lock; binding again while neither; ended once
    /// `Listen` has returned, which it does only with `_isStopping` set.
    std::mutex _listening;
    std::condition_variable _stopped;
    bool _isStopping = false;
    int _listeningCopy = -1;
};

thread_local ino_t Server::Http::ReadConnection = 0;
thread_local bool Server::Http::EndsAfterAnswer = false;

std::optional<Json> AnswerProtocol(std::string_view form, Store& database, const std::string& contentFolder,
                                   const std::string& serverUrl, bool developer, const DatabaseHold& hold)
{
    const auto calls = CallsIn(form);
    if (!calls)
        return std::nullopt;
    if (calls->Count() > MostCallsInAForm)
        return Refused(fmt::format("A form holds at most {} call", MostCallsInAForm));
    const auto held = [&] { return hold ? hold() : std::unique_lock<std::mutex>(); };
    const DataModel::Read read = [&](std::string_view sql, const std::vector<Json>& values) {
        const auto lock = held();
        return database.Run(sql, values);
    };
    Json reply = Json::Table({{"type", "header"}, {"build", 1}});
    Json& children = reply.Set("children", Json::List());
    for (const Json& call : calls->Items()) {
        const Json& params = call["data"]["params"];
        const std::string module = call["data"]["module"].ToString();
        const bool isDataModel = module == "protocol_domain_model";
        const std::string model = isDataModel ? params["dataModel"].ToString() : module;
        const std::string action = params[isDataModel ? "funcName" : "action"].ToString();
        Json answer = Json::Table({{"requestId", params["requestId"]}});
        try {
            Json prepared = DataModel::Prepare(model, action, params["args"], read);
            const auto lock = held();
            answer.Set("data", DataModel::Run(model, action,
                                              {params["args"], database, contentFolder, serverUrl, developer,
                                               std::move(prepared)}));
        } catch (const std::exception& error) {
            answer.Set("exception", Failure(error.what()));
        }
        children.Add(Json::Table({{"type", "protocol"}, {"requestId", call["id"]}, {"data", answer}}));
    }
    return reply;
}

Server::Server(int port, const std::string& dataFolder, std::string contentFolder, ServerSwitches switches)
    : _contentFolder(std::move(contentFolder)), _dataFolder(dataFolder), _switches(switches),
      _database(DatabasePath(dataFolder)), _http(std::make_unique<Http>())
{
    DataModel::CreateAllTables(_database);
    AddRoutes();
    if (_switches.FollowsPlayer)
        AddTestClock();
    _http->set_payload_max_length(LargestRequest);
    _http->set_keep_alive_timeout(1);
    // As many requests on one connection as a web server commonly takes: the client tester sends fourteen on one.
    _http->set_keep_alive_max_count(100);
    _http->set_tcp_nodelay(true);
    // A web page that the player opens can reach loopback too: it is known by its Origin, and by a Host of its own
    // name when it has one resolve to this address. A body that it may send without asking first, such as text/plain,
    // is no JSON of the game's.
    _http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        const std::string length = request.get_header_value("Content-Length");
        const bool isChunked = request.has_header("Transfer-Encoding");
        _http->HeadCame(isChunked || (!length.empty() && length != "0"));
        // Only the posts take a body, each up to its limit; one that says it is longer is refused before any of it is
        // read, and one that comes in chunks is counted as it is read.
        const std::size_t limit = request.method != "POST"                        ? 0
                                  : request.path.ends_with("/request-vantor.php") ? LargestRequest
                                                                                  : LargestAction;
        const auto said = length.empty() ? std::optional<std::int64_t>(0) : TryParseLong(length);
        if ((isChunked && limit == 0) || !said || *said < 0 || std::uint64_t(*said) > limit) {
            _http->RefuseBody(response, said.has_value());
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string type = request.get_header_value("Content-Type");
        const bool isJsonRoute = request.path.starts_with("/store/") || request.path.starts_with("/polls/");
        const bool isBadBody = request.method == "POST" && isJsonRoute && !type.starts_with("application/json");
        if (IsAddressedHere(request) && !request.has_header("Origin") && !isBadBody)
            return httplib::Server::HandlerResponse::Unhandled;
        // The body is not read: the answer ends the request.
        _http->BodyCame();
        response.status = isBadBody ? 415 : 403;
        response.set_content(Failure("This server answers only the game, at its own address").Serialize(),
                             "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Called once an answer has been sent.
    _http->set_logger([this](const httplib::Request&, const httplib::Response&) { _http->Answered(); });
    // The library's own options would let a second server share the port.
    _http->set_socket_options([](socket_t socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });

    const int bound = _http->Bind(port);
    if (bound < 0)
        throw SocketError("Cannot listen on port {}", port);
    _url = fmt::format("http://{}:{}", Loopback, bound);
    _http->Port = bound;
    // Bound, the socket already queues connections for the loop.
    _listener = std::thread([http = _http.get()] { http->Listen(); });
}

void Server::AddTestClock()
{
    using httplib::Request, httplib::Response;
    _http->Post("/test/clock", [](const Request& request, Response& response) {
        const auto seconds = TryParseDouble(Strings::Trim(request.body));
        // Forward only, and less than a year a call: the clock of a player who is away, not a time machine.
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 366.0 * 86400) {
            response.status = 400;
            response.set_content(Failure("The test clock takes seconds to move on, from 0 to a year").Serialize(),
                                 "application/json");
            return;
        }
        Clock::ShiftDeviceTime(TimeSpan::FromSeconds(*seconds));
        response.set_content(Json::Table({{"now", Clock::UtcNow().ToIso8601()}}).Serialize(), "application/json");
    });
}

bool Server::IsAddressedHere(const httplib::Request& request) const
{
    // Some clients leave out the port, as HTTP allows when it is the scheme's.
    const std::string host = Strings::ToLower(request.get_header_value("Host"));
    const std::string port = _url.substr(_url.rfind(':'));
    for (const std::string_view name : {std::string_view(Loopback), std::string_view("localhost")})
        if (host == name || host == std::string(name) + port)
            return true;
    return false;
}

Server::~Server()
{
    _http->Stop();
    _listener.join();
}

// The handlers may hold `this`: the destructor waits for them.
void Server::AddRoutes()
{
    using httplib::Request, httplib::Response;
    _http->Get("/", [](const Request&, Response& response) {
        response.set_header("Date", Clock::UtcNow().ToRfc1123());
        response.set_content("Qoxa back end\n", "text/plain");
    });
    _http->Get("/connection_testing.txt",
               [](const Request&, Response& response) { response.set_content("1", "text/plain"); });
    _http->Get("/content/(.+)", [this](const Request& request, Response& response) {
        ServeFile(_contentFolder, request.matches[1], request, response);
    });
    // For the developer scenes that test the client: the caller's address, and files whose every answer breaks off
    // part of the way, as a bad connection does, so that a download has to resume.
    _http->Get("/ip", [](const Request& request, Response& response) {
        response.set_content(request.remote_addr, "text/plain");
    });
    _http->Get("/flaky/(.+)", [this](const Request& request, Response& response) {
        ServeFile(_contentFolder, request.matches[1], request, response, 256 << 10);
    });
    // The maker's update sets, for the range test: set N is the content's Nth bundle by name, the list run through
    // again as often as the sets need.
    _http->Get(R"(/qoxa/updates/latest_version/set\.([0-9]{1,2})_4x\.bun)",
               [this](const Request& request, Response& response) {
                   const std::vector<std::string> bundles = BundleNames();
                   const int set = std::stoi(request.matches[1].str());
                   if (bundles.empty() || set < 1) {
                       response.status = 404;
                       return;
                   }
                   ServeFile(_contentFolder, bundles[static_cast<size_t>(set - 1) % bundles.size()], request, response);
               });
    // The maker's test files of the developer scene that tests the client. Its fourteen bundles, animation-1 to 8 and
    // then boutique-assetbundles-1 to 6, are the content's bundles of at most 4 MiB by name, the list run through
    // again as needed (all of the bundles where none is that small: the large ones would make every test a long
    // wait); the continuation test's file is the first of them, broken off as under "/flaky/"; the picture is one of
    // the content's own.
    _http->Get(R"(/qoxa/bundles/2\.63/05a4d1b0/(?:animation-([1-8])|boutique-assetbundles-([1-6])-ggl)\.bun)",
               [this](const Request& request, Response& response) {
                   const int index = request.matches[1].matched ? std::stoi(request.matches[1].str()) - 1
                                                                : 8 + std::stoi(request.matches[2].str()) - 1;
                   ServeTestBundle(static_cast<std::size_t>(index), request, response, 0);
               });
    _http->Get(
        R"(/Download/qoxa/bundles/2\.99/e26a7604/animation-1\.bun)",
        [this](const Request& request, Response& response) { ServeTestBundle(0, request, response, 256 << 10); });
    // The maker's test download folder of the debug component: the content's files by name, and the two files that
    // its download loops fetch by names of their own, which the content lacks, as the first of the bundles above.
    _http->Get(R"(/Download/qoxa/bundles/2\.40/06d2a142/(.+))", [this](const Request& request, Response& response) {
        const std::string name = request.matches[1].str();
        if (name == "item-textures-hd_pvretc1-20.bun" || name == "item-thumbnails-2x-14.bun")
            return ServeTestBundle(0, request, response, 0);
        ServeFile(_contentFolder, name, request, response);
    });
    _http->Get(R"(/fractals/fractals/08/Fireworks\.jpg)", [this](const Request& request, Response& response) {
        ServeFile(_contentFolder, "VipShopDressingRoom.jpg", request, response);
    });
    _http->Get("/location", [](const Request&, Response& response) {
        response.set_content(R"({"countryCode":"US"})", "application/json");
    });
    // The asset server's list of the bundles that a build of the game may fetch: those of the content, by name.
    _http->Get("/Download/qoxa/bundles/0.0/filelist.txt", [this](const Request&, Response& response) {
        std::string list;
        for (const auto& name : BundleNames())
            list += name + "\n";
        response.set_content(list, "text/plain");
    });
    _http->Get("/files/(.+)", [this](const Request& request, Response& response) {
        ServeFile(Path::Join(_contentFolder, "server/files"), request.matches[1], request, response);
    });
    _http->Get("/contest-pictures/([0-9]{1,9})\\.jpg", [this](const Request& request, Response& response) {
        std::optional<Bytes> picture;
        {
            std::lock_guard lock(_databaseMutex);
            picture = Contests::Picture(_database, std::stoi(request.matches[1].str()));
        }
        if (!picture) {
            response.status = 404;
            return;
        }
        response.set_content(std::string(AsText(*picture)), "image/jpeg");
    });
    _http->Get("/config", [this](const Request& request, Response& response) {
        constexpr auto name = "server/remote-config.json";
        FileInside(_contentFolder, name) ? ServeFile(_contentFolder, name, request, response)
                                         : response.set_content("{}", "application/json");
    });

    // The test store and the polls: each action takes one JSON object and answers {"data": ...}, or 400 and
    // {"message": ...}.
    for (const auto& [route, model] :
         {std::pair{"/store/([a-z]+)", "Qoxa_AppStore"}, {"/polls/([a-z]+)", "Qoxa_Polls"}}) {
        if (std::string_view(model) == "Qoxa_Polls" && !_switches.Polls)
            continue;
        _http->Post(route, [this, model](const Request& request, Response& response) {
            const auto arguments = Json::TryParse(request.body);
            Json reply = Json::Table();
            try {
                if (!arguments || !arguments->IsTable())
                    throw ArgumentError("An action takes one JSON object");
                Json list = Json::List();
                list.Add(*arguments);
                std::lock_guard lock(_databaseMutex);
                reply.Set("data", DataModel::Run(model, request.matches[1],
                                                 {list, _database, _contentFolder, _url, _switches.Developer}));
            } catch (const std::exception& error) {
                response.status = 400;
                reply = Failure(error.what());
            }
            response.set_content(reply.Serialize(), "application/json");
        });
    }

    _http->Get("/backup/user_db_backup/([0-9a-f]+\\.zip)", [this](const Request& request, Response& response) {
        Bytes archive;
        {
            std::lock_guard lock(_databaseMutex);
            archive = BackupArchive(_database, request.matches[1]);
        }
        if (archive.empty())
            response.status = 404;
        else
            response.set_content(std::string(AsText(archive)), "application/zip");
    });

    // The library would refuse a form of more than a few kilobytes, so the body is read here.
    _http->Post("/[A-Za-z]+/request-vantor.php", [this](const Request& request, Response& response,
                                                        const httplib::ContentReader& read) {
        std::string form;
        // A form in parts is no request of the game's, nor is a body cut off on the way, though its start may read
        // as one.
        // A form that comes in chunks grows by doubling, but never far past the limit.
        const bool isWhole = !request.is_multipart_form_data() && read([&](const char* bytes, std::size_t count) {
            if (form.size() + count > form.capacity())
                form.reserve(std::min(2 * (form.size() + count), LargestRequest + count));
            return form.append(bytes, count).size() <= LargestRequest;
        });
        _http->BodyCame();
        if (!isWhole) {
            _http->RefuseBody(response, form.size() > LargestRequest);
            return;
        }
        ServeProtocol(form, response);
    });
}

void Server::ServeProtocol(std::string_view form, httplib::Response& response)
{
    const Json reply = AnswerProtocol(form, _database, _contentFolder, _url, _switches.Developer, [this] {
                           return std::unique_lock(_databaseMutex);
                       }).value_or(Refused("The form holds no list of calls"));
    if (reply.Contains("children"))
        response.set_header("VANTOR-PHPSESSIONID", NewToken());
    else
        response.status = 400;
    response.set_content(reply.Serialize(), "application/json");
}

std::vector<std::string> Server::BundleNames() const
{
    std::vector<std::string> names;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(_contentFolder, unreadable))
        if (entry.is_regular_file() && entry.path().extension() == ".bun")
            names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

void Server::ServeTestBundle(std::size_t index, const httplib::Request& request, httplib::Response& response,
                             std::size_t dropAfter) const
{
    constexpr std::uintmax_t small = 4 << 20;
    const std::vector<std::string> bundles = BundleNames();
    std::vector<std::string> chosen;
    for (const auto& name : bundles) {
        std::error_code unreadable;
        if (std::filesystem::file_size(Path::Join(_contentFolder, name), unreadable) <= small && !unreadable)
            chosen.push_back(name);
    }
    if (chosen.empty())
        chosen = bundles;
    if (chosen.empty()) {
        response.status = 404;
        return;
    }
    ServeFile(_contentFolder, chosen[index % chosen.size()], request, response, dropAfter);
}

void Server::ServeFile(const std::string& folder, const std::string& name, const httplib::Request& request,
                       httplib::Response& response, std::size_t dropAfter) const
{
    const auto path = FileInside(folder, name);
    if (!path || IsServersOwn(_dataFolder, *path)) {
        response.status = 404;
        return;
    }
    auto file = std::make_shared<FileStream>(*path);
    const std::int64_t length = file->Length();
    // A range that runs past the end is served up to the end, as HTTP asks; only one that starts past it is refused.
    const auto isOutside = [&](const httplib::Range& range) { return range.first >= length; };
    if (std::ranges::any_of(request.ranges, isOutside)) {
        response.status = 416;
        response.set_header("Content-Range", fmt::format("bytes */{}", length));
    } else if (length > 0) {
        // Past `dropAfter` bytes of one answer the provider fails, and the library closes the connection.
        auto sent = std::make_shared<std::size_t>(0);
        response.set_content_provider(
            length, "application/octet-stream",
            [file, sent, dropAfter](std::size_t offset, std::size_t count, httplib::DataSink& sink) {
                if (dropAfter > 0 && *sent >= dropAfter)
                    return false;
                const std::size_t limit = dropAfter > 0 ? std::min(count, dropAfter - *sent) : count;
                file->SetPosition(offset);
                const Bytes block = file->ReadBytes(std::min<std::size_t>(limit, 256 << 10));
                *sent += block.size();
                return !block.empty() && sink.write(AsText(block).data(), block.size());
            });
    }
}

}
