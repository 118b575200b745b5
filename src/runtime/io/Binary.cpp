/*
 * Stores a text behind its length, seven bits to a byte, with the high bit set while more bytes
 * follow.
 */
#include "runtime/io/Binary.h"

#include "runtime/Error.h"

namespace Binary {

namespace {

constexpr uint8_t MoreFollows = 0x80;

size_t ReadLength(Stream& stream)
{
    size_t length = 0;
    // At most five groups, with shifts from 0 to 28, so damaged data cannot keep the loop going.
    for (int shift = 0; shift < 35; shift += 7) {
        const auto group = Read<uint8_t>(stream);
        length |= static_cast<size_t>(group & ~MoreFollows) << shift;
        if (!(group & MoreFollows))
            return length;
    }
    throw FormatError("The length of a text has too many bytes");
}

}

std::string ReadText(Stream& stream)
{
    const size_t length = ReadLength(stream);
    const Bytes bytes = stream.ReadBytes(length);
    if (bytes.size() != length)
        throw FileError("Unable to read beyond the end of the stream");
    return std::string(AsText(bytes));
}

void WriteText(Stream& stream, std::string_view text)
{
    size_t length = text.size();
    // A length of 300 is written as 0xAC 0x02: the low seven bits, 44, with the high bit, then 300
    // >> 7 = 2.
    for (; length >= MoreFollows; length >>= 7)
        stream.WriteByte(static_cast<uint8_t>(length | MoreFollows));
    stream.WriteByte(static_cast<uint8_t>(length));
    stream.WriteText(text);
}

}
