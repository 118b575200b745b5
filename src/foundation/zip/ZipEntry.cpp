/*
 * Reads one archive entry in either of two ways, chosen by whether the entry was given the
 * archive's shared stream. Without it the archive reader does the work; with it OpenReader seeks
 * to the entry's data and wraps the stream, and Extract to a stream counts and checksums the bytes
 * itself. Extract to a folder goes through the archive reader in both cases.
 */
#include "foundation/zip/ZipEntry.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/LimitedStream.h"
#include "foundation/zip/InflaterInputStream.h"

#include <zlib.h>

namespace Vessa::IO::Compression {
namespace {

/// A window that keeps the archive's stream alive while it is read.
class OwnedWindow : public LimitedStream {
public:
    // The pointer is copied, not moved, because the base class refers to the stream it points to
    // and the member then keeps that stream alive.
    OwnedWindow(std::shared_ptr<Stream> archive, int64_t length) : LimitedStream(*archive, length), _archive(archive) {}

private:
    std::shared_ptr<Stream> _archive;
};

}

std::unique_ptr<Stream> ZipEntry::OpenReader() const
{
    if (!_zipStream)
        return _archive->Open(_info);
    // The position belongs to the shared stream, so opening another entry's reader moves it under
    // one still in use.
    _zipStream->SetPosition(_dataOffset);
    if (CompressionMethod() != Compression::CompressionMethod::None)
        return std::make_unique<RareDedoziri::InflaterInputStream>(_zipStream, CompressedSize(), UncompressedSize(),
                                                                   true, false);
    return std::make_unique<OwnedWindow>(_zipStream, UncompressedSize());
}

void ZipEntry::Extract(Stream& stream) const
{
    if (!_zipStream) {
        OpenReader()->CopyTo(stream);
        return;
    }
    const auto reader = OpenReader();
    std::vector<uint8_t> buffer(32768);
    int64_t missing = UncompressedSize();
    uLong crc = 0;
    while (missing > 0) {
        // Never asks for more than is missing: with full reads, 70000 bytes come as 32768, 32768
        // and 4464. A read of nothing ends the loop with missing above zero.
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
    // Compared after everything has been written, so a caller that catches this error already has
    // the bad bytes in its stream.
    if (crc != _info.Crc)
        throw FormatError("{} has a wrong checksum", FileName());
}

void ZipEntry::Extract(const std::string& baseDirectory) const
{
    try {
        _archive->Extract(_info, baseDirectory);
    } catch (const std::exception& error) {
        VessaDebugTrace::Error("ZipEntry {0}:{1}", FileName(), error.what());
        throw;
    }
}

}
