#pragma once

#include "runtime/Bytes.h"
#include "runtime/Error.h"
#include "runtime/sockets/TcpSocket.h"

#include <chrono>

class Stream;

namespace Http {

/// The peer does not speak HTTP as we need it.
class HttpException : public Error {
public:
    using Error::Error;
};

/// The reply came, or the request went out, from its first byte more slowly than the floor of its pace for a whole
/// span: the server has stalled. A socket time-out, since the connection is as good as silent.
class StalledReplyError : public SocketTimeoutError {
public:
    using SocketTimeoutError::SocketTimeoutError;
};

/// The least pace of a reply: over each span from its first byte, at least `BytesPerSecond` on average. A span of
/// zero, or a floor of zero, sets no pace.
struct ReplyPace {
    std::int64_t BytesPerSecond = 0;
    std::chrono::milliseconds Span{0};
};

/// Holds an exchange's bytes, in either direction, to its pace: the first count starts the first span, and each span
/// is judged on the bytes counted within it. A span's time leaves out its longest silence, which is the socket's
/// time-out's to judge, so that a server that thinks and then sends at its pace has not stalled.
class PaceMeter {
public:
    explicit PaceMeter(ReplyPace pace) : _pace(pace) {}

    /// Counts what moved now, none included, and tells whether the span that has just passed fell short.
    [[nodiscard]] bool HasStalled(std::size_t moved);

private:
    ReplyPace _pace;
    std::optional<std::chrono::steady_clock::time_point> _spanStart;
    std::int64_t _spanBytes = 0;
    std::chrono::steady_clock::time_point _lastMoved;
    std::chrono::steady_clock::duration _longestSilence{};
};

/// Reads lines and blocks from a connection through one buffer.
class ReplyReader {
public:
    ReplyReader(Stream& input, std::size_t bufferSize, ReplyPace pace = {});

    /// Up to the next line feed, trimmed. A stream that ends first throws SocketError, an endless line HttpException,
    /// a stall StalledReplyError.
    std::string ReadLine();

    /// Between 1 and `limit` bytes, valid until the next call. A stream that has ended throws SocketError.
    ByteSpan ReadSome(std::int64_t limit);

private:
    void Fill();
    /// Throws StalledReplyError once a span has passed with fewer bytes than its pace asks.
    void KeepPace(std::size_t received);

    Stream& _input;
    ReplyPace _pace;
    PaceMeter _meter;
    Bytes _buffer;
    ByteSpan _unread;
};

}
