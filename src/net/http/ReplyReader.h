#pragma once

#include "runtime/Bytes.h"
#include "runtime/Error.h"

class Stream;

namespace Http {

/// The peer does not speak HTTP as we need it.
class HttpException : public Error {
public:
    using Error::Error;
};

/// Reads lines and blocks from a connection through one buffer.
class ReplyReader {
public:
    ReplyReader(Stream& input, std::size_t bufferSize);

    /// Up to the next line feed, trimmed. A stream that ends first throws SocketError, an endless line HttpException.
    std::string ReadLine();

    /// Between 1 and `limit` bytes, valid until the next call. A stream that has ended throws SocketError.
    ByteSpan ReadSome(std::int64_t limit);

private:
    void Fill();

    Stream& _input;
    Bytes _buffer;
    ByteSpan _unread;
};

}
