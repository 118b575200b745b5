#pragma once

#include "runtime/formats/Inflater.h"
#include "runtime/io/Stream.h"

/// Reads what a compressed stream holds. Bad or cut-off data throws FormatError. It may read the source past the
/// end of the compressed data, and the source must outlive it.
class InflateStream : public Stream {
public:
    InflateStream(Stream& source, Inflater::Wrapper wrapper);

    /// Gives fewer bytes than asked for only at the end.
    size_t Read(std::span<uint8_t> buffer) override;
    int64_t Position() const override { return _position; }

private:
    bool Refill();

    Inflater _inflater;
    ByteSpan _unread;
    int64_t _position = 0;
};
