/*
 * Gives a stream its defaults, which throw, and builds the helpers on the virtual Read, Write,
 * Position, Length and SetPosition, so a derived class gets them by overriding those. The helpers
 * allow for a Read that returns less than asked; 0 alone means the end.
 */
#include "runtime/io/Stream.h"

#include "runtime/Error.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace {

constexpr size_t ChunkSize = 64 * 1024;

}

size_t Stream::Read(std::span<uint8_t>)
{
    throw NotSupportedError("The stream cannot be read");
}

void Stream::Write(ByteSpan)
{
    throw NotSupportedError("The stream cannot be written");
}

int64_t Stream::Length() const
{
    throw NotSupportedError("The stream has no length");
}

void Stream::SetLength(int64_t)
{
    throw NotSupportedError("The stream cannot change its length");
}

int64_t Stream::Position() const
{
    throw NotSupportedError("The stream has no position");
}

void Stream::SetPosition(int64_t)
{
    throw NotSupportedError("The stream cannot seek");
}

int64_t Stream::Seek(int64_t offset, SeekOrigin origin)
{
    // With a length of 100, an offset of -4 from the end goes to 96.
    const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? Position() : Length();
    SetPosition(base + offset);
    return base + offset;
}

int Stream::ReadByte()
{
    uint8_t byte = 0;
    return Read({&byte, 1}) == 1 ? byte : -1;
}

void Stream::ReadExactly(std::span<uint8_t> buffer)
{
    // Bytes read before the stream ends early stay consumed and in the caller's buffer.
    while (!buffer.empty()) {
        const size_t count = Read(buffer);
        if (count == 0)
            throw FileError("Unable to read beyond the end of the stream");
        buffer = buffer.subspan(count);
    }
}

Bytes Stream::ReadBytes(size_t count)
{
    Bytes bytes;
    while (bytes.size() < count) {
        const size_t filled = bytes.size();
        // Grows by a chunk at a time, so that memory follows the data and not the count: asking
        // for a gigabyte from a stream of 10 bytes takes one chunk, then trims it to 10.
        bytes.resize(filled + std::min(count - filled, ChunkSize));
        bytes.resize(filled + Read(std::span(bytes).subspan(filled)));
        if (bytes.size() == filled)
            break;
    }
    return bytes;
}

Bytes Stream::ReadToEnd()
{
    return ReadBytes(SIZE_MAX);
}

std::string Stream::ReadTextToEnd()
{
    // The text is copied out before the temporary bytes that it views are gone.
    return std::string(Strings::WithoutByteOrderMark(AsText(ReadToEnd())));
}

void Stream::CopyTo(Stream& target)
{
    Bytes buffer(ChunkSize);
    while (const size_t count = Read(buffer))
        target.Write({buffer.data(), count});
}
