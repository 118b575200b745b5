/*
 * Listens on a loopback port from a background thread, reads a request until it is whole, records
 * it, and sends back the reply that the script makes of it. The accepting thread either serves a
 * connection itself or hands it to a thread of its own. The destructor ends every wait through one
 * shared event and joins all threads before the listener closes.
 */
#include "net/ScriptedServer.h"

#include "runtime/Error.h"

#include <arpa/inet.h>
#include <unistd.h>

namespace {
// With the blank line found at 40 and a length of 5, a request is whole from 49 bytes on: 40 + 4 +
// 5. Without a length, the end of the head is enough.
bool IsWhole(const std::string& request)
{
    constexpr std::string_view lengthHeader = "content-length: ";
    const std::size_t headEnd = request.find("\r\n\r\n");
    const std::size_t length = request.find(lengthHeader);
    return headEnd != request.npos &&
           (length == request.npos ||
            request.size() >= headEnd + 4 + std::stoul(request.substr(length + lengthHeader.size())));
}
}

ScriptedServer::ScriptedServer(Script script, Serving serving)
    : _script(std::move(script)), _listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    // The port stays zero, so the system picks a free one, which getsockname then reads back.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* name = reinterpret_cast<sockaddr*>(&address);
    if (bind(_listener, name, size) || listen(_listener, 16) || getsockname(_listener, name, &size))
        throw SocketError("Cannot listen");
    _port = ntohs(address.sin_port);
    _thread = std::thread([this, serving] {
        for (int connection; (connection = accept(_listener, nullptr, nullptr)) >= 0;) {
            if (serving == Serving::InTurn) {
                Serve(connection);
                close(connection);
                continue;
            }
            std::lock_guard lock(_mutex);
            _servers.emplace_back([this, connection] {
                Serve(connection);
                close(connection);
            });
        }
    });
}

ScriptedServer::~ScriptedServer()
{
    // Set before the joins, since a stalled or pausing connection returns only on this event. The
    // shutdown then ends accept, and once that thread is joined, _servers grows no more.
    _stopping.Set();
    shutdown(_listener, SHUT_RDWR);
    _thread.join();
    for (std::thread& server : _servers)
        server.join();
    close(_listener);
}

void ScriptedServer::Serve(int connection)
{
    std::string request;
    std::array<char, 4096> block;
    while (!IsWhole(request)) {
        const auto count = read(connection, block.data(), block.size());
        if (count <= 0)
            return;
        request.append(block.data(), count);
    }
    {
        // Recorded before the script runs and unlocked again, so Requests() already shows a
        // request whose script is still blocking.
        std::lock_guard lock(_mutex);
        _requests.push_back(request);
    }
    const Reply reply = _script(request);
    send(connection, reply.Bytes.data(), reply.Bytes.size(), MSG_NOSIGNAL);
    if (reply.Think.count() > 0)
        (void)_stopping.Wait(reply.Think);
    for (std::int64_t sent = 0; !reply.Tail.empty() && sent < reply.TailBytes && !_stopping.IsSet();) {
        const auto count = send(connection, reply.Tail.data(), reply.Tail.size(), MSG_NOSIGNAL);
        if (count <= 0)
            break;
        sent += count;
        if (reply.TailPause.count() > 0)
            (void)_stopping.Wait(reply.TailPause); // a pause that a stop cuts short
    }
    // Lingering for zero seconds makes the caller's close send a reset instead of an orderly end.
    if (const linger atOnce{1, 0}; reply.Ending == Then::Reset)
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    if (reply.Ending == Then::Stall)
        _stopping.Wait();
}

ScriptedServer::Reply ScriptedServer::Ok(const std::string& body)
{
    return {fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n{}", body.size(), body)};
}

std::string ScriptedServer::RefusingUrl()
{
    // The temporary server is gone when this returns, which leaves its port closed.
    return ScriptedServer(Reply{}).Url();
}

std::string ScriptedServer::Url() const
{
    return fmt::format("http://127.0.0.1:{}", _port);
}

std::vector<std::string> ScriptedServer::Requests() const
{
    std::lock_guard lock(_mutex);
    return _requests;
}
