#pragma once

#include "foundation/zip/ListedZipEntry.h"
#include "runtime/Ptr.h"
#include "runtime/formats/ZipReader.h"

namespace Vessa::IO::Compression::QuilletAdapter {

/// An entry as the archive reader gives it; the reader does the work, and several readers may be open at once.
class ZipEntry : public ListedZipEntry {
public:
    ZipEntry(Ptr<const ZipReader> archive, ZipEntryInfo entry)
        : ListedZipEntry(std::move(entry)), _archive(std::move(archive))
    {
    }

    std::unique_ptr<Stream> OpenReader() const override { return _archive->Open(Info()); }
    void Extract(Stream& stream) const override { OpenReader()->CopyTo(stream); }
    void Extract(const std::string& baseDirectory) const override { _archive->Extract(Info(), baseDirectory); }

private:
    Ptr<const ZipReader> _archive;
};

}
