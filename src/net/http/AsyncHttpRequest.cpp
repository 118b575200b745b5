#include "net/http/AsyncHttpRequest.h"

#include "net/ServerSettings.h"
#include "runtime/Log.h"
#include "runtime/formats/Uri.h"
#include "runtime/sockets/TcpSocket.h"

namespace Http {
namespace {
constexpr std::size_t BufferSize = 256;

void LogFailure(std::string_view prefix, const std::exception_ptr& failure)
{
    if (failure)
        Log::Info("{}{}", prefix, FullText(failure));
}
}

int AsyncHttpRequest::Main()
{
    for (ManualResetEvent* event : {&_connectDone, &_sendDone, &_receiveDone})
        event->Reset();
    Response.clear();
    try {
        StartClient();
    } catch (const std::exception& error) {
        Log::Info("{}", FullText(error));
    }
    return 0;
}

void AsyncHttpRequest::StartClient()
{
    using Vessa::Net::ServerSettings;
    const Uri target("http://" + ServerSettings::Current().TestHost +
                     "/Download/qoxa/bundles/7.32/a1a00ca9/packing_list.json");
    if (!ServerSettings::MayContact(target))
        throw SocketError("There is no test server");

    auto socket = New<TcpSocket>();
    TcpSocket::BeginConnect(socket, target.Host(), target.Port(),
                            Keep(this, [this, socket](const std::exception_ptr& failure) {
                                LogFailure("Connect error:", failure);
                                if (!failure)
                                    Log::Info("Socket connected to {0}", socket->RemoteEndPoint());
                                _connectDone.Set();
                            }));
    _connectDone.Wait();

    const std::string head =
        fmt::format("GET {} HTTP/1.1\r\nHost: {}\r\n\r\n\r\n", target.PathAndQuery(), target.Host());
    TcpSocket::BeginSend(socket, ToBytes(head), Keep(this, [this](const std::exception_ptr& failure) {
                             LogFailure("Send callback error:", failure);
                             _sendDone.Set();
                         }));
    _sendDone.Wait();

    Receive(socket);
    _receiveDone.Wait();
    socket->Close();
}

void AsyncHttpRequest::Receive(const Ptr<TcpSocket>& socket)
{
    TcpSocket::BeginReceive(socket, BufferSize,
                            Keep(this, [this, socket](const Bytes& bytes, const std::exception_ptr& failure) {
                                LogFailure("Receive callback error:", failure);
                                Response += AsText(bytes);
                                if (bytes.empty())
                                    _receiveDone.Set();
                                else
                                    Receive(socket);
                            }));
}

}
