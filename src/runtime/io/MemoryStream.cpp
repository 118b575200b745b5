/*
 * Reads and writes a byte vector at one shared position, which SetPosition may put beyond the end;
 * a read there finds nothing and a write grows the bytes up to it.
 */
#include "runtime/io/MemoryStream.h"

#include "runtime/Error.h"

#include <algorithm>
#include <utility>

size_t MemoryStream::Read(std::span<uint8_t> buffer)
{
    if (_position >= _bytes.size())
        return 0;
    // The check above keeps this subtraction from wrapping around.
    const size_t count = std::min(buffer.size(), _bytes.size() - _position);
    std::copy_n(_bytes.data() + _position, count, buffer.data());
    _position += count;
    return count;
}

void MemoryStream::Write(ByteSpan bytes)
{
    // Overwrites within the bytes and grows past them: 2 bytes written at position 5 of 3 make the
    // length 7.
    _bytes.resize(std::max(_bytes.size(), _position + bytes.size()));
    std::copy_n(bytes.data(), bytes.size(), _bytes.data() + _position);
    _position += bytes.size();
}

void MemoryStream::SetPosition(int64_t position)
{
    if (position < 0)
        throw FileError("Unable to seek before the beginning of the stream");
    _position = static_cast<size_t>(position);
}

void MemoryStream::SetLength(int64_t length)
{
    _bytes.resize(length);
    _position = std::min(_position, _bytes.size());
}

Bytes MemoryStream::Take()
{
    _position = 0;
    return std::exchange(_bytes, {});
}
