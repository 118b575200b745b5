#pragma once

#include "runtime/io/Stream.h"

#include <memory>
#include <string>

namespace Vessa::IO::Compression {

enum class CompressionMethod { None = 0, Deflate = 8 };

/// Which reader serves an archive: ZLib, the archive reader, which checks each entry as it goes and can have several
/// open at once; RareDedoziri, the inflater over the archive's own stream, one reader at a time.
enum class InflateMethod { ZLib, RareDedoziri };

/// One entry of an archive. Damaged or cut-off data, and sizes that are false, throw FormatError when it is read.
class IZipEntry {
public:
    virtual ~IZipEntry() = default;

    /// With "/" between its parts.
    virtual const std::string& FileName() const = 0;
    virtual bool IsDirectory() const = 0;
    virtual Compression::CompressionMethod CompressionMethod() const = 0;
    virtual int64_t CompressedSize() const = 0;
    virtual int64_t UncompressedSize() const = 0;
    /// Overwrites. A name that leads out of the folder throws FileError; a failure leaves no file.
    virtual void Extract(const std::string& baseDirectory) const = 0;
    virtual void Extract(Stream& stream) const = 0;
    /// The uncompressed bytes; the stream tells length and position. That of an entry stored as it is may seek
    /// within the entry, as CanSeek says; an inflated one cannot.
    virtual std::unique_ptr<Stream> OpenReader() const = 0;
};

}
