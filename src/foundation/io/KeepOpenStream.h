#pragma once

#include "runtime/io/Stream.h"

namespace Vessa::IO {

/// Lends a stream to code that would close it. The base stream must outlive it.
class KeepOpenStream : public Stream {
public:
    explicit KeepOpenStream(Stream& baseStream) : _base(baseStream) {}

    size_t Read(std::span<uint8_t> buffer) override { return _base.Read(buffer); }
    void Write(ByteSpan bytes) override { _base.Write(bytes); }
    void Flush() override { _base.Flush(); }
    bool CanSeek() const override { return _base.CanSeek(); }
    int64_t Length() const override { return _base.Length(); }
    int64_t Position() const override { return _base.Position(); }
    void SetPosition(int64_t position) override { _base.SetPosition(position); }

private:
    Stream& _base;
};

}
