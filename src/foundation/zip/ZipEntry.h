#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/ZipReader.h"

namespace Vessa::IO::Compression {

enum class CompressionMethod { None = 0, Deflate = 8 };

/// ZLib reads an entry through the archive reader, which checks it as it goes; RareDedoziri inflates it from the
/// archive's own stream, one reader at a time.
enum class InflateMethod { ZLib, RareDedoziri };

/// One entry of a ZipFile. Damaged or cut-off data, and sizes that are false, throw FormatError when it is read.
class ZipEntry {
public:
    ZipEntry(Ptr<const ZipReader> archive, ZipEntryInfo info) : _archive(std::move(archive)), _info(std::move(info)) {}
    /// An entry whose reader shares `zipStream`, the archive's stream, with the other entries.
    ZipEntry(std::shared_ptr<Stream> zipStream, Ptr<const ZipReader> archive, ZipEntryInfo info)
        : _archive(std::move(archive)), _info(std::move(info)), _zipStream(std::move(zipStream)),
          _dataOffset(_archive->DataOffset(_info))
    {
    }

    /// With "/" between its parts.
    const std::string& FileName() const { return _info.Name; }
    bool IsDirectory() const { return _info.IsDirectory(); }
    Compression::CompressionMethod CompressionMethod() const
    {
        return static_cast<Compression::CompressionMethod>(_info.Method);
    }
    int64_t CompressedSize() const { return _info.CompressedSize; }
    int64_t UncompressedSize() const { return _info.UncompressedSize; }
    int64_t DataOffset() const { return _zipStream ? _dataOffset : _archive->DataOffset(_info); }

    /// The stream tells length and position, and cannot seek. An entry of the archive's stream moves that stream to
    /// its data: a stored entry is a LimitedStream of its size, any other an InflaterInputStream of raw deflate data.
    std::unique_ptr<Stream> OpenReader() const;
    /// Exactly the entry's size, through a buffer of 32768 bytes.
    void Extract(Stream& stream) const;
    /// Overwrites. A name that leads out of the folder throws; a failure leaves no file.
    void Extract(const std::string& baseDirectory) const;
    /// Throws as Extract would for a name that leads out of the folder.
    void CheckName(const std::string& baseDirectory) const { _info.PathInside(baseDirectory); }

private:
    Ptr<const ZipReader> _archive;
    ZipEntryInfo _info;
    std::shared_ptr<Stream> _zipStream;
    int64_t _dataOffset = 0;
};

}
