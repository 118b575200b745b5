/*
 * Holds a packed archive in memory and unpacks single files from it on demand. Opening checks the
 * signature and checksum, then turns the table into entries that point into the packed bytes after
 * it; reading a file inflates its entry's stretch. Opening logs the errors it catches and gives
 * null, while reading throws, also for a path that has no entry.
 */
#include "engine/resources/Archive.h"

#include "engine/resources/ArchiveFormat.h"
#include "runtime/Log.h"
#include "runtime/io/Binary.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"

#include <zlib.h>

namespace {

/// Deflate cannot do better, so a larger claim is a lie.
constexpr size_t BestPackingRatio = 1032;

}

Ptr<Archive> Archive::FromBytes(Bytes data)
{
    const Ptr<Archive> archive = New<Archive>();
    archive->_data = std::move(data);
    try {
        archive->ReadTable();
        return archive;
    } catch (const Error& error) {
        Log::Warning("Cannot open an archive: {}", error.Message());
        return nullptr;
    }
}

Ptr<Archive> Archive::FromFile(const std::string& path)
{
    try {
        return FromBytes(File::ReadAllBytes(path));
    } catch (const FileError& error) {
        Log::Warning("Cannot open an archive: {}", error.Message());
        return nullptr;
    }
}

Ptr<Loading<Ptr<Archive>>> Archive::FromBytesAsync(Bytes data)
{
    return New<Loading<Ptr<Archive>>>([data = std::move(data)]() mutable { return FromBytes(std::move(data)); });
}

Ptr<Loading<Ptr<Archive>>> Archive::FromFileAsync(std::string path)
{
    return New<Loading<Ptr<Archive>>>([path = std::move(path)] { return FromFile(path); });
}

void Archive::Unload(bool destroyLoadedAssets)
{
    _entries.clear();
    _data = Bytes();
    Forget(destroyLoadedAssets);
}

void Archive::ReadTable()
{
    using namespace ArchiveFormat;
    if (_data.size() < BodyOffset || !AsText(_data).starts_with(Signature))
        throw FormatError("It is not one");
    // Taken before the bytes move into the stream; the length check above keeps the subtraction
    // from wrapping round.
    const uLong checksum = crc32_z(0, _data.data() + BodyOffset, _data.size() - BodyOffset);
    MemoryStream stream(std::move(_data));
    stream.SetPosition(Signature.size());
    if (Binary::Read<uint32_t>(stream) != checksum)
        throw FormatError("It is damaged");

    _name = Binary::ReadText(stream);
    size_t offset = 0;
    for (auto count = Binary::Read<uint32_t>(stream); count > 0; --count) {
        const std::string path = Binary::ReadText(stream);
        // Braces fix the order of the two reads from left to right, which the parentheses of a
        // call would not.
        const Entry entry{offset, Binary::Read<uint32_t>(stream), Binary::Read<uint32_t>(stream)};
        // ReadFile allocates Size bytes before it unpacks, so the claim is bounded here: 10 packed
        // bytes may claim at most 10320.
        if (entry.Size > entry.PackedSize * BestPackingRatio)
            throw FormatError("The size of {} is wrong", path);
        _entries[path] = entry;
        offset += entry.PackedSize;
    }
    // Offsets count from the end of the table: entries of 100 and 50 packed bytes start at 0 and
    // 100, and exactly 150 bytes must remain.
    _data = stream.ReadToEnd();
    if (offset != _data.size())
        throw FormatError("Its table does not match its length");
}

std::vector<std::string> Archive::ListFiles()
{
    std::vector<std::string> paths;
    for (const auto& [path, entry] : _entries)
        paths.push_back(path);
    return paths;
}

Bytes Archive::ReadFile(const std::string& path)
{
    const Entry& entry = _entries.at(path);
    Bytes data(entry.Size);
    // Goes in as the room there is and comes back as the length written, so a file that unpacks
    // short is refused too.
    uLongf size = data.size();
    if (uncompress(data.data(), &size, _data.data() + entry.Offset, entry.PackedSize) != Z_OK || size != data.size())
        throw FormatError("{} in the archive {} is damaged", path, _name);
    return data;
}
