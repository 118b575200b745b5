#pragma once

#include "runtime/io/Stream.h"

/// A stream over bytes of its own, which grow as they are written. Starts at position 0.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(Bytes bytes) : _bytes(std::move(bytes)) {}

    size_t Read(std::span<uint8_t> buffer) override;
    void Write(ByteSpan bytes) override;
    bool CanSeek() const override { return true; }
    int64_t Length() const override { return static_cast<int64_t>(_bytes.size()); }
    int64_t Position() const override { return static_cast<int64_t>(_position); }
    void SetPosition(int64_t position) override;

    void SetLength(int64_t length) override;
    const Bytes& Data() const { return _bytes; }
    /// Moves the bytes out and leaves the stream empty.
    Bytes Take();

private:
    Bytes _bytes;
    size_t _position = 0;
};
