#include "foundation/zip/ZipEntry.h"

#include "foundation/diagnostics/VessaDebugTrace.h"

namespace Vessa::IO::Compression {

void ZipEntry::Extract(Stream& stream) const
{
    OpenReader()->CopyTo(stream);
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
