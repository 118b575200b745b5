/*
 * Opens an archive lazily and extracts it with progress events. Entries asks for the directory,
 * which asks for the stream, and each of the three is kept after its first use. With RareDedoziri
 * the entries share that stream with the directory reader; with ZLib they hold only the reader.
 * Dispose drops all three, after which calls are traced and yield nothing.
 */
#include "foundation/zip/ZipFile.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/KeepOpenStream.h"
#include "runtime/io/FileStream.h"

namespace Vessa::IO::Compression {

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

const std::vector<ZipEntry>& ZipFile::Entries()
{
    if (_disposed)
        VessaDebugTrace::Error("Entries after disposed {0}", _name);
    if (!_entries) {
        const Ptr<const ZipReader> archive = ZLibZipFile();
        // Dispose leaves an empty list in place, so a disposed archive skips this block and its
        // null reader is not used.
        _entries.emplace();
        for (const auto& info : archive->Entries()) {
            if (_method == InflateMethod::RareDedoziri)
                _entries->emplace_back(ZipStream(), archive, info);
            else
                _entries->emplace_back(archive, info);
        }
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
    // All names are checked before the first file is written, so a bad name in the last entry
    // leaves the folder untouched.
    for (const auto& entry : entries)
        entry.CheckName(basePath);
    Announce({Extracting_BeforeExtractAll});
    for (int done = 0; const auto& entry : entries) {
        // A Cancel given here still lets this entry be extracted. With three entries, a Cancel
        // before the second gives the events 1 of 3 and 2 of 3, then the loop ends and
        // Extracting_AfterExtractAll follows.
        const bool canceledBefore = Announce({Extracting_BeforeExtractEntry, done, total});
        entry.Extract(basePath);
        if (Announce({Extracting_AfterExtractEntry, ++done, total}) || canceledBefore)
            break;
    }
    Announce({Extracting_AfterExtractAll});
}

void ZipFile::Dispose()
{
    _disposed = true;
    // Emplaces an empty list instead of resetting it, since Entries would otherwise try to fill it
    // from a null reader. References handed out earlier now see an empty list.
    _entries.emplace();
    // The file closes when the last reader opened before has gone; a caller's stream stays open.
    _zlibZipFile = nullptr;
    _zipStream = nullptr;
}

bool ZipFile::Announce(ExtractProgressEventArgs progress)
{
    // Handlers change this call's own copy, so a Cancel does not carry over into the next event.
    ExtractProgress.Raise(progress);
    return progress.Cancel;
}

Ptr<ZipFile> ZipFileFactory::Read(InflateMethod inflateMethod, std::string fileName, Stream* stream)
{
    if (inflateMethod != InflateMethod::ZLib && inflateMethod != InflateMethod::RareDedoziri)
        throw ArgumentError("Not supported inflate method " + std::to_string(static_cast<int>(inflateMethod)));
    return New<ZipFile>(std::move(fileName), stream, inflateMethod);
}

}
