#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/ZipReader.h"

namespace Vessa::IO::Compression {

enum class CompressionMethod { None = 0, Deflate = 8 };

/// One entry of a ZipFile. Damaged or cut-off data, and sizes that are false, throw FormatError when it is read.
class ZipEntry {
public:
    ZipEntry(Ptr<const ZipReader> archive, ZipEntryInfo info) : _archive(std::move(archive)), _info(std::move(info)) {}

    /// With "/" between its parts.
    const std::string& FileName() const { return _info.Name; }
    bool IsDirectory() const { return _info.IsDirectory(); }
    Compression::CompressionMethod CompressionMethod() const
    {
        return static_cast<Compression::CompressionMethod>(_info.Method);
    }
    int64_t CompressedSize() const { return _info.CompressedSize; }
    int64_t UncompressedSize() const { return _info.UncompressedSize; }
    int64_t DataOffset() const { return _archive->DataOffset(_info); }

    /// The stream tells length and position, and cannot seek.
    std::unique_ptr<Stream> OpenReader() const { return _archive->Open(_info); }
    void Extract(Stream& stream) const;
    /// Overwrites. A name that leads out of the folder throws; a failure leaves no file.
    void Extract(const std::string& baseDirectory) const;
    /// Throws as Extract would for a name that leads out of the folder.
    void CheckName(const std::string& baseDirectory) const { _info.PathInside(baseDirectory); }

private:
    Ptr<const ZipReader> _archive;
    ZipEntryInfo _info;
};

}
