#pragma once

#include "runtime/io/Stream.h"

namespace Vessa::IO {

/// A window of a given length that starts where the base stream stands. Reads are NOT held to the window: callers
/// bound them by Length. The base stream must outlive it, and stays open.
class LimitedStream : public Stream {
public:
    LimitedStream(Stream& baseStream, int64_t length)
        : _base(baseStream), _start(baseStream.Position()), _length(length)
    {
    }

    size_t Read(std::span<uint8_t> buffer) override { return _base.Read(buffer); }
    bool CanSeek() const override { return _base.CanSeek(); }
    int64_t Length() const override { return _length; }
    int64_t Position() const override { return _base.Position() - _start; }
    void SetPosition(int64_t position) override { _base.SetPosition(_start + position); }

private:
    Stream& _base;
    int64_t _start;
    int64_t _length;
};

}
