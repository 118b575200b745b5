/*
 * Reads numbers, texts, arrays and nested blocks from a file held in memory. All windows on a file
 * advance the same position, so what a nested reader consumes is consumed for its parent too. Each
 * read checks the bytes left in the file, not in the window, before it copies or allocates.
 */
#include "assets/plix/BlockReader.h"

#include "assets/plix/PlixLoaderException.h"
#include "assets/plix/PlixMessages.h"

#include <bit>
#include <cstring>
#include <fmt/core.h>

namespace Vessa::Plix {

static_assert(std::endian::native == std::endian::little, "Values are copied from the file as they are");
// Read copies these types whole, so padding or an extra member would shift every value after them.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Quaternion) == 16);

void BlockReader::RequireElements(size_t count, size_t elementSize) const
{
    // Dividing avoids the overflow that count * elementSize could have. With 10 bytes left and
    // elements of 4, a count of 2 passes and 3 throws.
    if (count > (_source.Data.size() - _source.Position) / elementSize)
        throw NotEnoughDataException();
}

void BlockReader::Skip(size_t length)
{
    RequireElements(length, 1);
    _source.Position += length;
}

void BlockReader::Copy(void* target, size_t size)
{
    RequireElements(size, 1);
    // At the end of the file there is no element to take the address of, so an empty copy must not
    // index the data.
    if (size > 0)
        std::memcpy(target, &_source.Data[_source.Position], size);
    _source.Position += size;
}

void BlockReader::RequireBytes(size_t size) const
{
    if (size > _source.Data.size() - _source.Position)
        throw FileError("Unable to read beyond the end of the stream");
}

void BlockReader::CopyScalar(void* target, size_t size)
{
    // Checked before Copy, whose own check would throw NotEnoughDataException instead of
    // FileError.
    RequireBytes(size);
    Copy(target, size);
}

std::string BlockReader::ReadString()
{
    size_t length = 0;
    // The length comes in groups of 7 bits, lowest first, and a set top bit means that more
    // follow: 0xAC 0x02 is 44 + (2 << 7) = 300. A fifth group that still has the bit set is
    // refused.
    for (int shift = 0; shift < 35; shift += 7) {
        const auto group = Read<uint8_t>();
        length |= size_t(group & 0x7F) << shift;
        if (group < 0x80) {
            RequireBytes(length);
            std::string text(length, '\0');
            Copy(text.data(), length);
            return text;
        }
    }
    throw FormatError("The length of a text is malformed");
}

BlockHeader BlockReader::ReadHeader()
{
    // Braces evaluate their items from left to right, which keeps the reads in file order;
    // function arguments would not promise that. ReadTransform relies on it too.
    return {Read<uint16_t>(), Read<uint16_t>(), Read<uint32_t>()};
}

LocalTransform BlockReader::ReadTransform(int version)
{
    return {Read<Vector3>(), Read<Quaternion>(), version >= 2 ? Read<Vector3>() : Vector3::One};
}

ParameterTable::Value BlockReader::ReadValue(ParamDataType type)
{
    switch (type) {
    case ParamDataType::String: return ReadString();
    case ParamDataType::Bool:
    case ParamDataType::U8: return Read<uint8_t>();
    case ParamDataType::Float: return Read<float>();
    case ParamDataType::S8: return Read<int8_t>();
    case ParamDataType::U16: return Read<uint16_t>();
    case ParamDataType::S16: return Read<int16_t>();
    case ParamDataType::U32: return Read<uint32_t>();
    case ParamDataType::S32: return Read<int32_t>();
    case ParamDataType::Vector: return ReadArray<float>(Read<uint16_t>());
    }
    return {};
}

ParameterTable BlockReader::ReadParameters()
{
    ParameterTable table;
    while (Remaining() > 0) {
        PlixMessages::Trace(fmt::format("remaining length={}", Remaining()));
        const std::string name = ReadString();
        const auto type = Read<ParamDataType>();
        if (type < ParamDataType::String || type > ParamDataType::Vector)
            PlixMessages::Warning(fmt::format("{} Unknown parameter type: {}", name, int(type)));
        else if (!table.Values.emplace(name, ReadValue(type)).second)
            throw FormatError("Repeated parameter " + name);
    }
    return table;
}

void BlockReader::ReadSubBlock(const SubBlockReader& read)
{
    const BlockHeader header = ReadHeader();
    BlockReader body = Window(header.BlockSize);
    if (read(header, body))
        return;
    if (!Options().SkipUnknownBlockType)
        throw UnknownSubBlockTypeException(_source.Block, header);
    // Making the window did not move the position, so this passes the body exactly, provided that
    // the callback read nothing before it answered false.
    Skip(header.BlockSize);
}

void BlockReader::ReadSubBlocks(const SubBlockReader& read)
{
    while (HasNextBlock())
        ReadSubBlock(read);
}

} // namespace Vessa::Plix
