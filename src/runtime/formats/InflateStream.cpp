/*
 * Turns the inflater's pushed output into a stream that callers pull from. The output callback
 * stores just a view of the inflater's chunk, so Refill takes another step only once that view is
 * used up.
 */
#include "runtime/formats/InflateStream.h"

#include "runtime/Error.h"

#include <algorithm>

InflateStream::InflateStream(Stream& source, Inflater::Wrapper wrapper)
    : _inflater(
          wrapper, [&source](std::span<uint8_t> buffer) { return source.Read(buffer); },
          [&unread = _unread](ByteSpan chunk) { unread = chunk; })
{
}

size_t InflateStream::Read(std::span<uint8_t> buffer)
{
    size_t copied = 0;
    while (copied < buffer.size() && Refill()) {
        const size_t count = std::min(buffer.size() - copied, _unread.size());
        std::copy_n(_unread.data(), count, buffer.data() + copied);
        _unread = _unread.subspan(count);
        copied += count;
    }
    _position += static_cast<int64_t>(copied);
    return copied;
}

bool InflateStream::Refill()
{
    // One step may consume input without producing output, so this goes on until bytes arrive or
    // the data ends.
    while (_unread.empty()) {
        const auto status = _inflater.Step();
        if (status == Inflater::Status::Failed)
            throw FormatError("The compressed data is damaged or cut off");
        if (status == Inflater::Status::Done)
            break;
    }
    return !_unread.empty();
}
