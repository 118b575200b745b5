#include "net/http/AsyncHttpRequest.h"

#include "runtime/Log.h"
#include "runtime/sockets/TcpSocket.h"
#include "runtime/threading/Lockstep.h"

namespace Http {
namespace {

constexpr auto Method = "GET";
constexpr auto Protocol = "HTTP/1.1";
constexpr auto EOL = "\r\n";

/// The callbacks run on a pool, whose work a main thread that plays a script holds until it waits.
void Await(const ManualResetEvent& event)
{
    const Lockstep::Waiting waiting;
    event.Wait();
}

}

AsyncHttpRequest::AsyncHttpRequest(std::string host, int port, std::string pathAndQuery)
    : _host(std::move(host)), _port(port), _pathAndQuery(std::move(pathAndQuery))
{
}

int AsyncHttpRequest::Main(const std::vector<std::string>& /*args*/)
{
    connectDone.Reset();
    sendDone.Reset();
    receiveDone.Reset();
    {
        const std::lock_guard lock(_mutex);
        response.clear();
        _errors.clear();
    }
    try {
        StartClient();
    } catch (const std::exception& error) {
        const std::lock_guard lock(_mutex);
        _errors.push_back(FullText(error));
        Log::Warning("{}", FullText(error));
    }
    return 0;
}

std::string AsyncHttpRequest::Response() const
{
    const std::lock_guard lock(_mutex);
    return response;
}

std::vector<std::string> AsyncHttpRequest::Errors() const
{
    const std::lock_guard lock(_mutex);
    return _errors;
}

void AsyncHttpRequest::Fail(const std::string& step, const std::exception_ptr& failure, ManualResetEvent& event)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        const std::string line = step + error.what();
        Log::Warning("{}", line);
        const std::lock_guard lock(_mutex);
        _errors.push_back(line);
    }
    event.Set();
}

void AsyncHttpRequest::StartClient()
{
    const auto self = Self(this);
    const auto socket = New<TcpSocket>();
    TcpSocket::BeginConnect(socket, TcpSocket::Resolve(_host).front(), _port,
                            [self, socket](std::exception_ptr failure) {
                                if (failure)
                                    return self->Fail("Connect error:", failure, self->connectDone);
                                Log::Info("Socket connected to {}", socket->RemoteEndPoint());
                                self->connectDone.Set();
                            });
    // A failed step only logs: each later one then fails in its turn, and the exchange still ends.
    Await(connectDone);

    const std::string request =
        fmt::format("{} {} {}", Method, _pathAndQuery, Protocol) + EOL + "Host: " + _host + EOL + EOL + EOL;
    TcpSocket::BeginSend(socket, ToBytes(request), [self](std::exception_ptr failure) {
        if (failure)
            return self->Fail("Send callback error:", failure, self->sendDone);
        self->sendDone.Set();
    });
    Await(sendDone);

    try {
        auto state = std::make_shared<StateObject>();
        state->workSocket = socket;
        Receive(socket, state);
    } catch (const std::exception& error) {
        Log::Warning("Receive Error:{}", error.what());
        const std::lock_guard lock(_mutex);
        _errors.push_back(std::string("Receive Error:") + error.what());
        receiveDone.Set();
    }
    Await(receiveDone);
    socket->Close();
}

/// Each callback with bytes asks for more; the end of the answer is a receive of none.
void AsyncHttpRequest::Receive(const Ptr<TcpSocket>& socket, const std::shared_ptr<StateObject>& state)
{
    const auto self = Self(this);
    TcpSocket::BeginReceive(socket, StateObject::BufferSize,
                            [self, socket, state](Bytes bytes, std::exception_ptr failure) {
                                if (failure)
                                    return self->Fail("Receive callback error:", failure, self->receiveDone);
                                if (!bytes.empty()) {
                                    state->sb.append(bytes.begin(), bytes.end());
                                    try {
                                        self->Receive(socket, state);
                                    } catch (const std::exception&) {
                                        self->Fail("Receive Error:", std::current_exception(), self->receiveDone);
                                    }
                                    return;
                                }
                                if (state->sb.size() > 1) {
                                    const std::lock_guard lock(self->_mutex);
                                    self->response = state->sb;
                                }
                                self->receiveDone.Set();
                            });
}

}
