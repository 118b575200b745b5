#pragma once

#include "runtime/io/Stream.h"

namespace Vessa::IO {

/// Passes everything to a base stream but its closing, so that whoever closes this leaves the base open for its owner.
class KeepOpenStream : public Stream {
public:
    explicit KeepOpenStream(Stream& baseStream) : _baseStream(baseStream) {}

    size_t Read(std::span<uint8_t> buffer) override { return _baseStream.Read(buffer); }
    void Write(ByteSpan bytes) override { _baseStream.Write(bytes); }
    void Flush() override { _baseStream.Flush(); }
    void Close() override {}

    bool CanSeek() const override { return _baseStream.CanSeek(); }
    int64_t Length() const override { return _baseStream.Length(); }
    void SetLength(int64_t length) override { _baseStream.SetLength(length); }
    int64_t Position() const override { return _baseStream.Position(); }
    void SetPosition(int64_t position) override { _baseStream.SetPosition(position); }
    int64_t Seek(int64_t offset, SeekOrigin origin) override { return _baseStream.Seek(offset, origin); }

private:
    Stream& _baseStream;
};

}
