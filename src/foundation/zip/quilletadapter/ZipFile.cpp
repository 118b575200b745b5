/*
 * Serves an archive through a ZipReader that is built in Read, before the ZipFile exists. The
 * entries share that reader and are listed on first request, while ExtractAll goes to the reader
 * directly. A null reader marks the archive as closed.
 */
#include "foundation/zip/quilletadapter/ZipFile.h"

#include "foundation/zip/quilletadapter/ZipEntry.h"

namespace Vessa::IO::Compression::QuilletAdapter {

Ptr<ZipFile> ZipFile::Read(std::string fileName, Stream* zipStream)
{
    // The name is used here before the next statement moves it away.
    auto archive = zipStream ? New<ZipReader>(*zipStream) : New<ZipReader>(fileName);
    return New<ZipFile>(std::move(fileName), std::move(archive));
}

const std::vector<Ptr<IZipEntry>>& ZipFile::Entries()
{
    if (!_entries) {
        _entries.emplace();
        if (_archive)
            for (const auto& info : _archive->Entries())
                _entries->push_back(New<ZipEntry>(_archive, info));
    }
    return *_entries;
}

void ZipFile::ExtractAll(const std::string& basePath)
{
    using enum ZipProgressEventType;
    if (!_archive)
        throw StateError("The archive {} is closed", _name);
    const auto archive = _archive; // a handler may dispose the archive
    // This refers into the reader, so the local pointer above must outlive the loops.
    const auto& infos = archive->Entries();
    const int total = static_cast<int>(infos.size());
    // Called only for its throw: a name leading out of the folder stops everything before a file
    // is written.
    for (const auto& info : infos)
        info.PathInside(basePath);
    Announce({Extracting_BeforeExtractAll});
    for (int done = 0; const auto& info : infos) {
        std::ignore = Announce({Extracting_BeforeExtractEntry, done, total});
        archive->Extract(info, basePath);
        std::ignore = Announce({Extracting_AfterExtractEntry, ++done, total});
    }
    Announce({Extracting_AfterExtractAll});
}

void ZipFile::Dispose()
{
    _archive = nullptr;
    // An empty list stays behind, so Entries returns nothing after closing, while ExtractAll
    // throws StateError.
    _entries.emplace();
}

}
