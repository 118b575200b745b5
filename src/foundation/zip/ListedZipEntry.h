/*
 * Answers an entry's questions straight from the directory record it holds, without touching the
 * archive's data. Derived entries add the reading and reach the whole record through Info.
 */
#pragma once

#include "foundation/zip/IZipEntry.h"
#include "runtime/formats/ZipReader.h"

namespace Vessa::IO::Compression {

/// What an entry is, as the archive's directory lists it.
class ListedZipEntry : public IZipEntry {
public:
    explicit ListedZipEntry(ZipEntryInfo entry) : _info(std::move(entry)) {}

    const std::string& FileName() const override { return _info.Name; }
    bool IsDirectory() const override { return _info.IsDirectory(); }
    Compression::CompressionMethod CompressionMethod() const override
    {
        // The cast checks nothing: a method number without an enumerator passes through unchanged.
        return static_cast<Compression::CompressionMethod>(_info.Method);
    }
    int64_t CompressedSize() const override { return _info.CompressedSize; }
    int64_t UncompressedSize() const override { return _info.UncompressedSize; }

protected:
    const ZipEntryInfo& Info() const { return _info; }

private:
    ZipEntryInfo _info;
};

}
