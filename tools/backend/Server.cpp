#include "backend/Server.h"

#include "backend/DataModel.h"
#include "backend/models/ContestWorld.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

#include <cmath>
#include <filesystem>
#include <httplib.h>

namespace LocalBackend {
namespace {
constexpr auto Loopback = "127.0.0.1";
constexpr std::size_t LargestRequest = 32 << 20;

std::string DatabasePath(const std::string& dataFolder)
{
    std::filesystem::create_directories(dataFolder);
    return Path::Join(dataFolder, "backend.db");
}

Json Failure(std::string message)
{
    return Json::Table({{"message", std::move(message)}});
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
    const bool isInside = !root.empty() && std::ranges::mismatch(root, file).in1 == root.end();
    return isInside && std::filesystem::is_regular_file(file, error) ? std::optional(file) : std::nullopt;
}
}

Server::Server(int port, const std::string& dataFolder, std::string contentFolder, bool followsPlayer)
    : _contentFolder(std::move(contentFolder)), _database(DatabasePath(dataFolder)),
      _http(std::make_unique<httplib::Server>())
{
    DataModel::CreateAllTables(_database);
    AddRoutes();
    if (followsPlayer)
        AddTestClock();
    _http->set_payload_max_length(LargestRequest);
    _http->set_keep_alive_timeout(1);
    _http->set_tcp_nodelay(true);
    // The library's own options would let a second server share the port.
    _http->set_socket_options([](socket_t socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });

    const int bound = port == 0 ? _http->bind_to_any_port(Loopback) : _http->bind_to_port(Loopback, port) ? port : -1;
    if (bound < 0)
        throw SocketError("Cannot listen on port {}", port);
    _url = fmt::format("http://{}:{}", Loopback, bound);
    _listener = std::thread([http = _http.get()] { http->listen_after_bind(); });
    while (!_http->is_running())
        std::this_thread::yield();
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

Server::~Server()
{
    _http->stop();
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
        ServeFile(request.matches[1], request, response);
    });
    // For the developer scenes that test the client: the caller's address, and files whose every answer breaks off
    // part of the way, as a bad connection does, so that a download has to resume.
    _http->Get("/ip", [](const Request& request, Response& response) {
        response.set_content(request.remote_addr, "text/plain");
    });
    _http->Get("/flaky/(.+)", [this](const Request& request, Response& response) {
        ServeFile(request.matches[1], request, response, 256 << 10);
    });
    _http->Get("/location", [](const Request&, Response& response) {
        response.set_content(R"({"countryCode":"US"})", "application/json");
    });
    _http->Get("/files/(.+)", [this](const Request& request, Response& response) {
        ServeFile("server/files/" + request.matches[1].str(), request, response);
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
        FileInside(_contentFolder, name) ? ServeFile(name, request, response)
                                         : response.set_content("{}", "application/json");
    });

    // The test store: each action takes one JSON object and answers {"data": ...}, or 400 and {"message": ...}.
    _http->Post("/store/([a-z]+)", [this](const Request& request, Response& response) {
        const auto arguments = Json::TryParse(request.body);
        Json reply = Json::Table();
        try {
            if (!arguments || !arguments->IsTable())
                throw ArgumentError("The store takes one JSON object");
            Json list = Json::List();
            list.Add(*arguments);
            std::lock_guard lock(_databaseMutex);
            reply.Set("data",
                      DataModel::Run("Qoxa_AppStore", request.matches[1], {list, _database, _contentFolder, _url}));
        } catch (const std::exception& error) {
            response.status = 400;
            reply = Failure(error.what());
        }
        response.set_content(reply.Serialize(), "application/json");
    });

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
    _http->Post("/[A-Za-z]+/request-vantor.php",
                [this](const Request& request, Response& response, const httplib::ContentReader& read) {
                    std::string form;
                    if (!request.is_multipart_form_data())
                        read([&](const char* bytes, std::size_t count) {
                            return form.append(bytes, count).size() <= LargestRequest;
                        });
                    ServeProtocol(form, response);
                });
}

void Server::ServeProtocol(std::string_view form, httplib::Response& response)
{
    Json reply = Json::Table({{"type", "header"}, {"build", 1}});
    if (const auto calls = CallsIn(form)) {
        Json& children = reply.Set("children", Json::List());
        for (const Json& call : calls->Items())
            children.Add(
                Json::Table({{"type", "protocol"}, {"requestId", call["id"]}, {"data", Answer(call["data"])}}));
        response.set_header("VANTOR-PHPSESSIONID", NewToken());
    } else {
        response.status = 400;
        reply.Set("data", Json::Table({{"exception", Failure("The form holds no list of calls")}}));
    }
    response.set_content(reply.Serialize(), "application/json");
}

Json Server::Answer(const Json& call)
{
    const Json& params = call["params"];
    const std::string module = call["module"].ToString();
    const bool isDataModel = module == "protocol_domain_model";
    Json answer = Json::Table({{"requestId", params["requestId"]}});
    try {
        std::lock_guard lock(_databaseMutex);
        answer.Set("data", DataModel::Run(isDataModel ? params["dataModel"].ToString() : module,
                                          params[isDataModel ? "funcName" : "action"].ToString(),
                                          {params["args"], _database, _contentFolder, _url}));
    } catch (const std::exception& error) {
        answer.Set("exception", Failure(error.what()));
    }
    return answer;
}

void Server::ServeFile(const std::string& name, const httplib::Request& request, httplib::Response& response,
                       std::size_t dropAfter) const
{
    const auto path = FileInside(_contentFolder, name);
    if (!path) {
        response.status = 404;
        return;
    }
    auto file = std::make_shared<FileStream>(*path);
    const std::int64_t length = file->Length();
    const auto isOutside = [&](const httplib::Range& range) { return range.first >= length || range.second >= length; };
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
