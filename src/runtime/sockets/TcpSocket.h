#pragma once

#include "runtime/Ptr.h"
#include "runtime/io/Stream.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <vector>

/// A socket's time-out ran out before the peer sent or took anything.
class SocketTimeoutError : public SocketError {
public:
    using SocketError::SocketError;
};

struct TcpOptions {
    /// Real time; zero waits for ever. The send time-out also limits connecting.
    std::chrono::milliseconds SendTimeout{30'000};
    std::chrono::milliseconds ReceiveTimeout{30'000};
    /// Closing resets the connection at once (linger 0).
    bool ResetOnClose = false;
};

/// A blocking TCP connection. Every failure, a time-out too, throws SocketError; none raises SIGPIPE.
/// One thread may read while another writes, and any thread may Close, which wakes both.
class TcpSocket : public Stream {
public:
    explicit TcpSocket(TcpOptions options = {}) : _options(options) {}
    ~TcpSocket() override;

    /// The numeric addresses of a host, IPv4 first. Throws when there are none.
    static std::vector<std::string> Resolve(const std::string& host);

    /// Tries each address of the host in turn. A socket connects once.
    void Connect(const std::string& host, int port);
    bool IsConnected() const { return _handle >= 0 && !_isClosed; }
    /// "address:port"
    const std::string& RemoteEndPoint() const { return _remoteEndPoint; }

    /// Gives what has arrived, waiting for at least one byte; 0 when the other side has closed.
    size_t Read(std::span<uint8_t> buffer) override;
    void Write(ByteSpan bytes) override;
    /// Hands the connection what it takes at once, and tells how much; 0 when it takes nothing now.
    size_t WriteSome(ByteSpan bytes);
    void Close() override;

    /// Whether a Read would return at once, with data or at the end.
    bool WaitUntilReadable(std::chrono::microseconds timeout) const;
    /// Whether a WriteSome would take something, or fail, at once.
    bool WaitUntilWritable(std::chrono::microseconds timeout) const;
    /// The bytes that have arrived and are unread.
    int Available() const;

    // The same in the background. The callback runs on a pool thread, with what was thrown or with null.
    static void BeginConnect(Ptr<TcpSocket> socket, std::string host, int port,
                             std::function<void(std::exception_ptr)> done);
    static void BeginSend(Ptr<TcpSocket> socket, Bytes bytes, std::function<void(std::exception_ptr)> done);
    static void BeginReceive(Ptr<TcpSocket> socket, size_t limit, std::function<void(Bytes, std::exception_ptr)> done);

private:
    int OpenHandle() const;

    TcpOptions _options;
    std::string _remoteEndPoint;
    std::atomic<int> _handle = -1;
    std::atomic<bool> _isClosed = false;
};
