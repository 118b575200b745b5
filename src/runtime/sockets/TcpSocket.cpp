#include "runtime/sockets/TcpSocket.h"

#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/threading/Tasks.h"

#include <algorithm>
#include <array>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

[[noreturn]] void Fail(const std::string& action, int code)
{
    const bool timedOut = code == EAGAIN || code == EINPROGRESS;
    const std::string text = "Cannot " + action + ": " + std::generic_category().message(timedOut ? ETIMEDOUT : code);
    if (timedOut)
        throw SocketTimeoutError(text);
    throw SocketError(text);
}

AddressList LookUp(const std::string& host, int port)
{
    const bool isBracketed = host.starts_with('[') && host.ends_with(']');
    const std::string name = isBracketed ? host.substr(1, host.size() - 2) : host;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int code = getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found))
        throw SocketError("Cannot resolve " + host + ": " + gai_strerror(code));
    return {found, freeaddrinfo};
}

std::string NumericName(const addrinfo& address)
{
    std::array<char, NI_MAXHOST> name{};
    getnameinfo(address.ai_addr, address.ai_addrlen, name.data(), name.size(), nullptr, 0, NI_NUMERICHOST);
    return name.data();
}

template <class T> void SetOption(int handle, int level, int option, const T& value)
{
    setsockopt(handle, level, option, &value, sizeof value);
}

void Configure(int handle, const TcpOptions& options)
{
    const auto toTime = [](std::chrono::milliseconds time) {
        return timeval{time.count() / 1000, time.count() % 1000 * 1000};
    };
    SetOption(handle, SOL_SOCKET, SO_SNDTIMEO, toTime(options.SendTimeout));
    SetOption(handle, SOL_SOCKET, SO_RCVTIMEO, toTime(options.ReceiveTimeout));
    SetOption(handle, IPPROTO_TCP, TCP_NODELAY, 1);
    if (options.ResetOnClose)
        SetOption(handle, SOL_SOCKET, SO_LINGER, linger{1, 0});
}

template <class Work> std::exception_ptr FailureOf(Work work)
{
    try {
        work();
        return nullptr;
    } catch (const std::exception&) {
        return std::current_exception();
    }
}

}

// The descriptor is only released here, so that no other thread can be left with a number that was reused.
TcpSocket::~TcpSocket()
{
    if (_handle >= 0)
        close(_handle);
}

std::vector<std::string> TcpSocket::Resolve(const std::string& host)
{
    const auto addresses = LookUp(host, 0);
    std::vector<std::string> names;
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next)
        names.push_back(NumericName(*address));
    std::ranges::stable_partition(names, [](const std::string& name) { return name.find(':') == name.npos; });
    return names;
}

void TcpSocket::Connect(const std::string& host, int port)
{
    if (_handle >= 0 || _isClosed)
        throw SocketError("The socket has been used already");

    const auto addresses = LookUp(host, port);
    int code = 0;
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        const int handle = socket(address->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (handle < 0) {
            code = errno;
            continue;
        }
        Configure(handle, _options);
        if (TEMP_FAILURE_RETRY(connect(handle, address->ai_addr, address->ai_addrlen)) == 0) {
            _remoteEndPoint = NumericName(*address) + ":" + std::to_string(port);
            _handle = handle;
            return;
        }
        code = errno;
        close(handle);
    }
    Fail("connect to " + host + ":" + std::to_string(port), code);
}

size_t TcpSocket::Read(std::span<uint8_t> buffer)
{
    const auto count = TEMP_FAILURE_RETRY(recv(OpenHandle(), buffer.data(), buffer.size(), 0));
    if (count < 0)
        Fail("receive", errno);
    if (_isClosed)
        Fail("receive", ECONNABORTED);
    return static_cast<size_t>(count);
}

void TcpSocket::Write(ByteSpan bytes)
{
    while (!bytes.empty()) {
        const auto count = TEMP_FAILURE_RETRY(send(OpenHandle(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
        if (count < 0)
            Fail("send", errno);
        bytes = bytes.subspan(static_cast<size_t>(count));
    }
}

size_t TcpSocket::WriteSome(ByteSpan bytes)
{
    const auto count = TEMP_FAILURE_RETRY(send(OpenHandle(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    if (count < 0)
        Fail("send", errno);
    if (_isClosed)
        Fail("send", ECONNABORTED);
    return static_cast<size_t>(count);
}

void TcpSocket::Close()
{
    if (!_isClosed.exchange(true) && _handle >= 0)
        shutdown(_handle, SHUT_RDWR);
}

bool TcpSocket::WaitUntilReadable(std::chrono::microseconds timeout) const
{
    pollfd watched{OpenHandle(), POLLIN, 0};
    const timespec limit{timeout.count() / 1'000'000, timeout.count() % 1'000'000 * 1000};
    return TEMP_FAILURE_RETRY(ppoll(&watched, 1, &limit, nullptr)) > 0;
}

bool TcpSocket::WaitUntilWritable(std::chrono::microseconds timeout) const
{
    pollfd watched{OpenHandle(), POLLOUT, 0};
    const timespec limit{timeout.count() / 1'000'000, timeout.count() % 1'000'000 * 1000};
    return TEMP_FAILURE_RETRY(ppoll(&watched, 1, &limit, nullptr)) > 0;
}

int TcpSocket::Available() const
{
    int count = 0;
    if (ioctl(OpenHandle(), FIONREAD, &count) < 0)
        Fail("examine the socket", errno);
    return count;
}

int TcpSocket::OpenHandle() const
{
    if (!IsConnected())
        throw SocketError("The socket is not connected");
    return _handle;
}

void TcpSocket::BeginConnect(Ptr<TcpSocket> socket, std::string host, int port,
                             std::function<void(std::exception_ptr)> done)
{
    Tasks::Run([=] { Boundary("Socket callback", [&] { done(FailureOf([&] { socket->Connect(host, port); })); }); });
}

void TcpSocket::BeginSend(Ptr<TcpSocket> socket, Bytes bytes, std::function<void(std::exception_ptr)> done)
{
    Tasks::Run([=] { Boundary("Socket callback", [&] { done(FailureOf([&] { socket->Write(bytes); })); }); });
}

void TcpSocket::BeginReceive(Ptr<TcpSocket> socket, size_t limit, std::function<void(Bytes, std::exception_ptr)> done)
{
    Tasks::Run([=] {
        Bytes received(limit);
        const auto failure = FailureOf([&] { received.resize(socket->Read(received)); });
        Boundary("Socket callback", [&] { done(failure ? Bytes() : std::move(received), failure); });
    });
}
