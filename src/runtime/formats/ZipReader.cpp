/*
 * Reads a zip archive from its end: the end record, or its 64-bit counterpart, leads to the
 * directory, which the constructor turns into entry infos. Opening an entry then reads its local
 * header to find where the data begins and stacks a slice of the archive, an inflater if needed,
 * and a stream that checks size and checksum. Reading and extracting both go through that stream.
 * Open entries share one archive stream and its position, so the slice seeks before each read.
 */
#include "runtime/formats/ZipReader.h"

#include "runtime/Error.h"
#include "runtime/formats/InflateStream.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Path.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <zlib.h>

// The directory is read here, not by libzip, which does not tell where an entry's data begins.

namespace {

constexpr uint32_t LocalHeaderMark = 0x04034b50;
constexpr uint32_t DirectoryEntryMark = 0x02014b50;
constexpr uint32_t EndMark = 0x06054b50;
constexpr uint32_t End64Mark = 0x06064b50;
constexpr uint32_t End64LocatorMark = 0x07064b50;
constexpr int64_t LocalHeaderSize = 30;
constexpr int64_t EndSize = 22;
constexpr int64_t End64Size = 56;
constexpr int64_t End64LocatorSize = 20;
constexpr int64_t LongestComment = 0xffff;
constexpr uint16_t LargeSizesField = 1;
// In a 32-bit field of the directory this value means that the real one is in the large-sizes
// extra field.
constexpr int64_t SeeLargeSizes = 0xffffffff;

[[noreturn]] void Reject(const std::string& reason)
{
    throw FormatError("Bad zip archive: " + reason);
}

/// Walks over a record of little-endian fields.
class Fields {
public:
    explicit Fields(ByteSpan bytes) : _rest(bytes) {}

    size_t Remaining() const { return _rest.size(); }

    // The other reads go through here, so this one check covers them. The result is a view: the
    // bytes given to the constructor must outlive both the walker and what it returns.
    ByteSpan Take(size_t count)
    {
        if (count > _rest.size())
            Reject("a record is cut off");
        const auto taken = _rest.first(count);
        _rest = _rest.subspan(count);
        return taken;
    }

    template <class T> T Next()
    {
        T value;
        // Copied, not cast, because a field may start at an odd address.
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

private:
    ByteSpan _rest;
};

void CheckRange(const Stream& archive, int64_t offset, int64_t size)
{
    // Compares with what is left behind the offset, because offset + size could overflow. With a
    // length of 100, offset 90 and size 20 fail since 20 > 10.
    if (offset < 0 || size < 0 || offset > archive.Length() || size > archive.Length() - offset)
        Reject("it is cut off");
}

Bytes ReadRange(Stream& archive, int64_t offset, int64_t size)
{
    CheckRange(archive, offset, size);
    archive.SetPosition(offset);
    return archive.ReadBytes(static_cast<size_t>(size));
}

// The end record is last but for a comment of up to 65535 bytes, so the search goes backwards from
// the last place where a record fits. In an archive of 1000 bytes without a comment it succeeds at
// once, at 978. Below 22 bytes the start is negative, the loop does not run and the archive is
// rejected.
int64_t FindEnd(Stream& archive)
{
    const int64_t tailStart = std::max<int64_t>(0, archive.Length() - EndSize - LongestComment);
    const Bytes tail = ReadRange(archive, tailStart, archive.Length() - tailStart);
    for (int64_t at = std::ssize(tail) - EndSize; at >= 0; --at) {
        if (Fields(ByteSpan(tail).subspan(static_cast<size_t>(at))).Next<uint32_t>() == EndMark)
            return tailStart + at;
    }
    Reject("it has no directory");
}

struct DirectoryPlace {
    int64_t Count;
    int64_t Size;
    int64_t Offset;
};

// The locator, if there is one, lies directly before the end record. Without it the archive is an
// ordinary one and the result is empty; with it the 64-bit record must be there, or the archive is
// rejected.
std::optional<DirectoryPlace> LocateLargeDirectory(Stream& archive, int64_t end)
{
    if (end < End64LocatorSize)
        return std::nullopt;
    const Bytes locatorBytes = ReadRange(archive, end - End64LocatorSize, End64LocatorSize);
    Fields locator(locatorBytes);
    if (locator.Next<uint32_t>() != End64LocatorMark)
        return std::nullopt;
    locator.Take(4); // disk

    const Bytes recordBytes = ReadRange(archive, locator.Next<int64_t>(), End64Size);
    Fields record(recordBytes);
    if (record.Next<uint32_t>() != End64Mark)
        Reject("its directory is missing");
    record.Take(28); // record size, versions, disks, entries on this disk
    // A braced list is evaluated from left to right, so the three reads follow the order of the
    // record. Function arguments would not promise that.
    return DirectoryPlace{record.Next<int64_t>(), record.Next<int64_t>(), record.Next<int64_t>()};
}

DirectoryPlace LocateDirectory(Stream& archive)
{
    const int64_t end = FindEnd(archive);
    if (const auto large = LocateLargeDirectory(archive, end))
        return *large;
    const Bytes recordBytes = ReadRange(archive, end, EndSize);
    Fields record(recordBytes);
    record.Take(10); // mark, disks, entries on this disk
    return {record.Next<uint16_t>(), record.Next<uint32_t>(), record.Next<uint32_t>()};
}

// The field holds only the values whose 32-bit form was the marker, in the order of the loop. If
// only the compressed size was marked, the first eight bytes are that size.
void ReadLargeSizes(Fields extras, ZipEntryInfo& entry)
{
    while (extras.Remaining() >= 4) {
        const auto id = extras.Next<uint16_t>();
        const size_t size = extras.Next<uint16_t>();
        // A field that claims more than is left is cut to what is there, so odd extras of other
        // kinds do no harm. A large-sizes field too short for its values is still rejected by
        // Next.
        Fields field(extras.Take(std::min(size, extras.Remaining())));
        if (id != LargeSizesField)
            continue;
        for (int64_t* value : {&entry.UncompressedSize, &entry.CompressedSize, &entry.HeaderOffset}) {
            if (*value == SeeLargeSizes)
                *value = field.Next<int64_t>();
        }
    }
}

// Leaves the walker at the start of the next entry, which is why even unused parts are taken: 46
// fixed bytes, then name, extras and comment.
ZipEntryInfo ReadEntry(Fields& directory)
{
    if (directory.Next<uint32_t>() != DirectoryEntryMark)
        Reject("its directory is damaged");
    ZipEntryInfo entry;
    directory.Take(6); // versions, flags
    entry.Method = directory.Next<uint16_t>();
    directory.Take(4); // time, date
    entry.Crc = directory.Next<uint32_t>();
    entry.CompressedSize = directory.Next<uint32_t>();
    entry.UncompressedSize = directory.Next<uint32_t>();
    const auto nameSize = directory.Next<uint16_t>();
    const auto extrasSize = directory.Next<uint16_t>();
    const auto commentSize = directory.Next<uint16_t>();
    directory.Take(8); // disk, attributes
    entry.HeaderOffset = directory.Next<uint32_t>();
    entry.Name = AsText(directory.Take(nameSize));
    // Must come after the sizes and the header offset are set, since it replaces those that hold
    // the marker.
    ReadLargeSizes(Fields(directory.Take(extrasSize)), entry);
    directory.Take(commentSize);
    return entry;
}

/// A stretch of the archive with a position of its own.
class Slice : public Stream {
public:
    Slice(std::shared_ptr<Stream> archive, int64_t offset, int64_t size)
        : _archive(std::move(archive)), _next(offset), _end(offset + size)
    {
    }

    size_t Read(std::span<uint8_t> buffer) override
    {
        // Another entry's stream may have moved the shared archive since the last read.
        _archive->SetPosition(_next);
        const size_t count = _archive->Read(buffer.first(std::min(buffer.size(), static_cast<size_t>(_end - _next))));
        _next += static_cast<int64_t>(count);
        return count;
    }

private:
    std::shared_ptr<Stream> _archive;
    int64_t _next;
    int64_t _end;
};

/// Holds an entry to the size and checksum that the directory promised.
class EntryStream : public Stream {
public:
    EntryStream(std::shared_ptr<Stream> archive, int64_t dataOffset, ZipEntryInfo entry)
        : _entry(std::move(entry)), _data(std::move(archive), dataOffset, _entry.CompressedSize)
    {
        // Any method but Stored is taken for deflate. Zip keeps the bare deflate data, without a
        // zlib header, hence Raw.
        if (_entry.Method != ZipEntryInfo::Stored)
            _inflated.emplace(_data, Inflater::Wrapper::Raw);
    }

    int64_t Length() const override { return _entry.UncompressedSize; }
    int64_t Position() const override { return _position; }

    // Never hands out more than the stated size. The closing checks run in the same call that
    // delivers the last byte; a caller who stops earlier gets no verdict on the checksum.
    size_t Read(std::span<uint8_t> buffer) override
    {
        Stream& content = _inflated ? static_cast<Stream&>(*_inflated) : _data;
        const auto wanted = buffer.first(std::min(buffer.size(), static_cast<size_t>(Length() - _position)));
        const size_t count = wanted.empty() ? 0 : content.Read(wanted);
        // No bytes although some were wanted: the content ended before the stated size. An empty
        // buffer is no such sign.
        if (count == 0 && !wanted.empty())
            Reject(_entry.Name + " is shorter than stated");
        if (count > 0)
            _crc = crc32_z(_crc, wanted.data(), count);
        _position += static_cast<int64_t>(count);

        // At the stated end one more byte is asked for; getting one proves the content longer. An
        // empty entry comes here on its first read.
        if (_position == Length() && content.ReadByte() >= 0)
            Reject(_entry.Name + " is longer than stated");
        if (_position == Length() && _crc != _entry.Crc)
            Reject(_entry.Name + " has a wrong checksum");
        return count;
    }

private:
    // Declared before _data, whose initializer reads the compressed size from it.
    ZipEntryInfo _entry;
    Slice _data;
    std::optional<InflateStream> _inflated;
    int64_t _position = 0;
    uLong _crc = 0;
};

}

std::string ZipEntryInfo::PathInside(const std::string& folder) const
{
    // One leading slash is dropped, so "/a/b" becomes "a/b" below the folder.
    return Path::JoinInside(folder, std::string_view(Name).substr(Name.starts_with('/') ? 1 : 0));
}

ZipReader::ZipReader(const std::string& path) : ZipReader(std::make_shared<FileStream>(path)) {}

ZipReader::ZipReader(Bytes archive) : ZipReader(std::make_shared<MemoryStream>(std::move(archive))) {}

// The deleter does nothing, so the stream stays the caller's.
ZipReader::ZipReader(Stream& archive) : ZipReader(std::shared_ptr<Stream>(&archive, [](Stream*) {})) {}

ZipReader::ZipReader(std::shared_ptr<Stream> archive) : _archive(std::move(archive))
{
    const DirectoryPlace place = LocateDirectory(*_archive);
    const Bytes directoryBytes = ReadRange(*_archive, place.Offset, place.Size);
    Fields directory(directoryBytes);
    // The count is only the archive's claim, so no space is reserved by it. If it is too high,
    // ReadEntry rejects the archive once the directory's bytes run out.
    for (int64_t index = 0; index < place.Count; ++index)
        _entries.push_back(ReadEntry(directory));
}

// A linear search; of several entries with one name it gives the first. The pointer leads into
// _entries.
const ZipEntryInfo* ZipReader::Find(std::string_view name) const
{
    const auto found = std::ranges::find(_entries, name, &ZipEntryInfo::Name);
    return found == _entries.end() ? nullptr : &*found;
}

// The lengths of name and extras are read from the local header because they can differ from the
// directory's. A header at 100 with a name of 5 and extras of 28 bytes puts the data at 100 + 30 +
// 5 + 28 = 163.
int64_t ZipReader::DataOffset(const ZipEntryInfo& entry) const
{
    const Bytes headerBytes = ReadRange(*_archive, entry.HeaderOffset, LocalHeaderSize);
    Fields header(headerBytes);
    if (header.Next<uint32_t>() != LocalHeaderMark)
        Reject(entry.Name + " has no header");
    header.Take(22); // all of it is in the directory too
    const auto nameSize = header.Next<uint16_t>();
    const auto extrasSize = header.Next<uint16_t>();
    return entry.HeaderOffset + LocalHeaderSize + nameSize + extrasSize;
}

std::unique_ptr<Stream> ZipReader::Open(const ZipEntryInfo& entry) const
{
    // Deflate cannot do better than this, so callers may allocate by Length().
    constexpr int64_t BestRatio = 1032;
    const int64_t offset = DataOffset(entry);
    CheckRange(*_archive, offset, entry.CompressedSize);
    // Divides because a product could overflow. Ten compressed bytes allow up to 11351, as 11352 /
    // 1032 = 11 is more than 10.
    if (entry.UncompressedSize < 0 || entry.UncompressedSize / BestRatio > entry.CompressedSize)
        Reject(entry.Name + " has an impossible size");
    // The stream gets its own share of the archive and a copy of the entry, so it depends on
    // neither the reader nor the caller's entry.
    return std::make_unique<EntryStream>(_archive, offset, entry);
}

Bytes ZipReader::Read(const ZipEntryInfo& entry) const
{
    return Open(entry)->ReadToEnd();
}

void ZipReader::Extract(const ZipEntryInfo& entry, const std::string& folder) const
{
    if (entry.IsDirectory())
        return ExtractWith(entry, folder, nullptr);
    // Opened before ExtractWith touches the disk, so an entry with a bad header creates no folder.
    const auto content = Open(entry);
    ExtractWith(entry, folder, [&](Stream& file) { content->CopyTo(file); });
}

void ZipReader::ExtractWith(const ZipEntryInfo& entry, const std::string& folder,
                            const std::function<void(Stream& file)>& write)
{
    const std::string path = entry.PathInside(folder);
    if (entry.IsDirectory()) {
        Directory::Create(path);
        return;
    }

    Directory::Create(Path::DirectoryName(path));
    // Through another name, so that a kill leaves no half file that counts as found.
    const std::string partial = path + ".extracting";
    try {
        FileStream file(partial, FileMode::Create);
        write(file);
        file.Close();
        // File::Move refuses an existing target, so the old file goes first, and only once the new
        // one is written and closed.
        File::Delete(path);
        File::Move(partial, path);
    } catch (...) {
        File::Delete(partial);
        throw;
    }
}

void ZipReader::ExtractAll(const std::string& folder) const
{
    // Called only for the FileError of a bad name. Damaged content shows up in the second loop,
    // when earlier entries are already on the disk.
    for (const auto& entry : _entries)
        entry.PathInside(folder);
    for (const auto& entry : _entries)
        Extract(entry, folder);
}
