/*
 * Keeps a window's place by the base stream's own position: the start is remembered once, Seek
 * moves the base, and the writing members throw.
 */
#include "foundation/io/LimitedStream.h"

#include "runtime/Enum.h"
#include "runtime/Error.h"

namespace Vessa::IO {

LimitedStream::LimitedStream(Stream& baseStream, int64_t length)
    : _baseStream(baseStream), _startPosition(baseStream.Position()), _length(length)
{
}

int64_t LimitedStream::Seek(int64_t offset, SeekOrigin origin)
{
    switch (origin) {
    // Offsets count from the window's start: with a start of 100, Seek(20, Begin) puts the base at
    // 120, and Position gives back 120 - 100 = 20.
    case SeekOrigin::Begin: _baseStream.SetPosition(_startPosition + offset); break;
    case SeekOrigin::Current: _baseStream.SetPosition(_baseStream.Position() + offset); break;
    case SeekOrigin::End: throw NotSupportedError("SeekOrigin={0}", "End");
    }
    return Position();
}

void LimitedStream::Flush()
{
    throw NotSupportedError("A limited stream is not written");
}

void LimitedStream::SetPosition(int64_t)
{
    throw NotSupportedError("A limited stream is moved by Seek");
}

void LimitedStream::SetLength(int64_t)
{
    throw NotSupportedError("A limited stream keeps its length");
}

void LimitedStream::Write(ByteSpan)
{
    throw NotSupportedError("A limited stream is not written");
}

}
