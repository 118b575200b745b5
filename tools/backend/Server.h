#pragma once

#include "backend/Store.h"
#include "runtime/Bytes.h"

#include <mutex>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace LocalBackend {

/// The cloud-backup archive stored under that path; empty when there is none.
Bytes BackupArchive(Store& database, const std::string& path);

/// The local stand-in for the game's servers. It listens on loopback from its construction to its destruction.
class Server {
public:
    /// Port 0 picks a free one. Throws when the port or the data folder cannot be had. With `followsPlayer`, a
    /// scripted game may move the server's clock on as far as its own when its player is away (POST /test/clock with
    /// the seconds), so that what the server dates sees the same days pass; no other back end takes that call.
    Server(int port, const std::string& dataFolder, std::string contentFolder, bool followsPlayer = false);
    ~Server();

    const std::string& Url() const { return _url; }

private:
    void AddRoutes();
    void AddTestClock();
    void ServeProtocol(std::string_view form, httplib::Response& response);
    Json Answer(const Json& call);
    void ServeFile(const std::string& name, const httplib::Request& request, httplib::Response& response,
                   std::size_t dropAfter = 0) const;

    std::string _contentFolder;
    std::string _url;
    std::mutex _databaseMutex;
    Store _database;
    std::unique_ptr<httplib::Server> _http;
    std::thread _listener;
};

}
