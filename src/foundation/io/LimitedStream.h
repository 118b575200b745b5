#pragma once

#include "runtime/io/Stream.h"

namespace Vessa::IO {

/// A window of a fixed length onto a base stream, from where the base stood when it was made. Reads are not held to
/// the window: a caller bounds them by Length. It cannot be written, and closing it leaves the base open.
class LimitedStream : public Stream {
public:
    LimitedStream(Stream& baseStream, int64_t length);

    bool CanRead() const { return true; }
    bool CanSeek() const override { return _baseStream.CanSeek(); }
    bool CanWrite() const { return false; }
    int64_t Length() const override { return _length; }
    int64_t Position() const override { return _baseStream.Position() - _startPosition; }

    size_t Read(std::span<uint8_t> buffer) override { return _baseStream.Read(buffer); }
    /// From the beginning or the present place; from the end throws NotSupportedError("SeekOrigin=End").
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

    /// These throw NotSupportedError.
    void Flush() override;
    void SetPosition(int64_t position) override;
    void SetLength(int64_t length) override;
    void Write(ByteSpan bytes) override;

private:
    Stream& _baseStream;
    int64_t _startPosition;
    int64_t _length;
};

}
