#pragma once

#include "foundation/zip/ListedZipEntry.h"
#include "runtime/formats/ZipReader.h"

namespace Vessa::IO::Compression::RareDedoziri {

/// An entry read from the archive's stream, which all entries of the archive share: opening a reader moves that
/// stream to the entry's data, so one reader is read at a time.
class ZipEntry : public ListedZipEntry {
public:
    /// Learns from the archive reader where the entry's data begins; a damaged local header throws FormatError.
    ZipEntry(std::shared_ptr<Stream> zipStream, const ZipReader& archive, ZipEntryInfo entry);

    /// Where the entry's first byte of data lies in the archive.
    int64_t DataOffset() const { return _dataOffset; }

    /// A stored entry is a LimitedStream of its size, whose reads are not held to it; any other an InflaterInputStream
    /// of raw deflate data, which is.
    std::unique_ptr<Stream> OpenReader() const override;
    /// Exactly the entry's size, through a buffer of 32768 bytes, checked against its size and checksum.
    void Extract(Stream& stream) const override;
    /// A failure is traced as "ZipEntry name:reason".
    void Extract(const std::string& baseDirectory) const override;

private:
    std::shared_ptr<Stream> _zipStream;
    int64_t _dataOffset;
};

}
