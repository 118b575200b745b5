/*
 * Opens an archive lazily and hands out entries that read from one shared stream. Entries builds
 * the stream, then the directory reader on top of it, then one entry per record, and keeps the
 * result. ExtractAll walks a copy of that list and reports progress around each entry. After
 * Dispose the getters trace the call and give nothing.
 */
#include "foundation/zip/rarededoziri/ZipFile.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/KeepOpenStream.h"
#include "runtime/io/FileStream.h"

namespace Vessa::IO::Compression::RareDedoziri {

Ptr<ZipFile> ZipFile::Read(std::string fileName, Stream* zipStream)
{
    // Touches no file, so one that cannot be opened shows itself only when the stream is first
    // asked for.
    return New<ZipFile>(std::move(fileName), zipStream);
}

std::shared_ptr<Stream> ZipFile::ZipStream()
{
    if (_disposed) {
        VessaDebugTrace::Error("ZipStream after disposed {0}", _name);
        return nullptr;
    }
    if (!_zipStream) {
        if (_stream)
            _zipStream = std::make_shared<KeepOpenStream>(*_stream);
        else
            _zipStream = std::make_shared<FileStream>(_name);
    }
    return _zipStream;
}

Ptr<const ZipReader> ZipFile::ZLibZipFile()
{
    if (_disposed) {
        VessaDebugTrace::Error("ZLibZipFile after disposed {0}", _name);
        return nullptr;
    }
    if (!_zlibZipFile)
        _zlibZipFile = New<ZipReader>(ZipStream());
    return _zlibZipFile;
}

const std::vector<Ptr<IZipEntry>>& ZipFile::Entries()
{
    if (_disposed)
        VessaDebugTrace::Error("Entries after disposed {0}", _name);
    if (!_entries) {
        const Ptr<const ZipReader> archive = ZLibZipFile();
        _entries.emplace();
        // The reader is lent to the constructor to find where the data begins; the entry keeps
        // only the stream, so it goes on working after the reader is dropped.
        for (const auto& info : archive->Entries())
            _entries->push_back(New<ZipEntry>(ZipStream(), *archive, info));
    }
    return *_entries;
}

void ZipFile::ExtractAll(const std::string& basePath)
{
    using enum ZipProgressEventType;
    if (_disposed) {
        VessaDebugTrace::Error("ExtractAll after disposed {0}", _name);
        return;
    }

    const auto entries = Entries(); // a handler may dispose the archive
    const int total = static_cast<int>(entries.size());
    Announce({Extracting_BeforeExtractAll});
    for (int done = 0; const auto& entry : entries) {
        // A Cancel is remembered until the present entry is done. The counts run from 0 before the
        // first entry to the total after the last.
        const bool canceledBefore = Announce({Extracting_BeforeExtractEntry, done, total});
        entry->Extract(basePath);
        if (Announce({Extracting_AfterExtractEntry, ++done, total}) || canceledBefore)
            break;
    }
    // Sent after a cancelled run too, but not when an entry throws.
    Announce({Extracting_AfterExtractAll});
}

void ZipFile::Dispose()
{
    _disposed = true;
    // The list must exist, though empty: Entries would otherwise go on to use the null reader.
    _entries.emplace();
    _zlibZipFile = nullptr;
    _zipStream = nullptr;
}

}
