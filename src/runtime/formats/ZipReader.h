#pragma once

#include "runtime/io/Stream.h"

#include <functional>
#include <memory>
#include <vector>

/// What an archive's directory says of one entry. None of it is to be trusted.
struct ZipEntryInfo {
    static constexpr int Stored = 0;
    static constexpr int Deflated = 8;

    /// With "/" between its parts.
    std::string Name;
    int Method = Stored;
    int64_t CompressedSize = 0;
    int64_t UncompressedSize = 0;
    int64_t HeaderOffset = 0;
    uint32_t Crc = 0;

    bool IsDirectory() const { return Name.ends_with('/'); }
    /// Where it is extracted to. Throws FileError when the name leads out of the folder.
    std::string PathInside(const std::string& folder) const;
};

/// Reads a zip archive, on one thread at a time. An archive without a sound directory throws FormatError at once.
/// A bad entry (wrong sizes, wrong checksum, bad data) throws FormatError when it is read; the rest stay readable.
class ZipReader {
public:
    explicit ZipReader(const std::string& path);
    explicit ZipReader(Bytes archive);
    /// The stream must be able to seek, and must outlive the reader and its entry streams. It is never closed.
    explicit ZipReader(Stream& archive);
    explicit ZipReader(std::shared_ptr<Stream> archive);

    /// In the archive's order.
    const std::vector<ZipEntryInfo>& Entries() const { return _entries; }
    /// Null when there is no entry of exactly that name.
    const ZipEntryInfo* Find(std::string_view name) const;

    /// Where the entry's data begins, behind its local header.
    int64_t DataOffset(const ZipEntryInfo& entry) const;
    /// The entry's bytes. The stream tells length and position and cannot seek; several may be open at once.
    std::unique_ptr<Stream> Open(const ZipEntryInfo& entry) const;
    Bytes Read(const ZipEntryInfo& entry) const;

    /// Overwrites. A name that leaves the folder throws FileError; a failed entry leaves no file.
    void Extract(const ZipEntryInfo& entry, const std::string& folder) const;
    /// The same, with the file's bytes written by `write`; a directory is only made.
    static void ExtractWith(const ZipEntryInfo& entry, const std::string& folder,
                            const std::function<void(Stream& file)>& write);
    /// Checks every name before it writes anything.
    void ExtractAll(const std::string& folder) const;

private:
    std::shared_ptr<Stream> _archive;
    std::vector<ZipEntryInfo> _entries;
};
