#include "foundation/zip/rarededoziri/ZipEntry.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/LimitedStream.h"
#include "foundation/zip/InflaterInputStream.h"

#include <zlib.h>

namespace Vessa::IO::Compression::RareDedoziri {
namespace {

/// A window that keeps the archive's stream alive while it is read.
class OwnedWindow : public LimitedStream {
public:
    OwnedWindow(std::shared_ptr<Stream> archive, int64_t length) : LimitedStream(*archive, length), _archive(archive) {}

private:
    std::shared_ptr<Stream> _archive;
};

}

ZipEntry::ZipEntry(std::shared_ptr<Stream> zipStream, const ZipReader& archive, ZipEntryInfo entry)
    : ListedZipEntry(std::move(entry)), _zipStream(std::move(zipStream)), _dataOffset(archive.DataOffset(Info()))
{
}

std::unique_ptr<Stream> ZipEntry::OpenReader() const
{
    // The directory is not to be trusted: the data must lie in the archive, and a stored entry is as long as it is.
    const int64_t length = _zipStream->Length();
    if (CompressedSize() < 0 || _dataOffset > length || CompressedSize() > length - _dataOffset)
        throw FormatError("{} is cut off", FileName());
    if (UncompressedSize() < 0 ||
        (CompressionMethod() == Compression::CompressionMethod::None && CompressedSize() != UncompressedSize()))
        throw FormatError("{} has an impossible size", FileName());
    _zipStream->SetPosition(_dataOffset);
    if (CompressionMethod() != Compression::CompressionMethod::None)
        return std::make_unique<InflaterInputStream>(_zipStream, CompressedSize(), UncompressedSize(), true, false);
    return std::make_unique<OwnedWindow>(_zipStream, UncompressedSize());
}

void ZipEntry::Extract(Stream& stream) const
{
    const auto reader = OpenReader();
    std::vector<uint8_t> buffer(32768);
    int64_t missing = UncompressedSize();
    uLong crc = 0;
    while (missing > 0) {
        const size_t count =
            reader->Read({buffer.data(), static_cast<size_t>(std::min<int64_t>(missing, std::ssize(buffer)))});
        if (count == 0)
            break;
        crc = crc32_z(crc, buffer.data(), count);
        stream.Write({buffer.data(), count});
        missing -= static_cast<int64_t>(count);
    }
    // The directory's size and checksum are the only word on whether the bytes came out whole.
    if (missing > 0)
        throw FormatError("{} is shorter than stated", FileName());
    if (crc != Info().Crc)
        throw FormatError("{} has a wrong checksum", FileName());
}

void ZipEntry::Extract(const std::string& baseDirectory) const
{
    try {
        ZipReader::ExtractWith(Info(), baseDirectory, [this](Stream& file) { Extract(file); });
    } catch (const std::exception& error) {
        VessaDebugTrace::Error("ZipEntry {0}:{1}", FileName(), error.what());
        throw;
    }
}

}
