#pragma once

#include "foundation/zip/IZipEntry.h"
#include "runtime/Ptr.h"
#include "runtime/Signal.h"

#include <vector>

namespace Vessa::IO::Compression {

/// The numbering is fixed, so that a zip library's progress kinds map one to one; only the extraction kinds are raised.
enum class ZipProgressEventType {
    Adding_Started,
    Adding_AfterAddEntry,
    Adding_Completed,
    Reading_Started,
    Reading_BeforeReadEntry,
    Reading_AfterReadEntry,
    Reading_Completed,
    Reading_ArchiveBytesRead,
    Saving_Started,
    Saving_BeforeWriteEntry,
    Saving_AfterWriteEntry,
    Saving_Completed,
    Saving_AfterSaveTempArchive,
    Saving_BeforeRenameTempArchive,
    Saving_AfterRenameTempArchive,
    Saving_AfterCompileSelfExtractor,
    Saving_EntryBytesRead,
    Extracting_BeforeExtractEntry,
    Extracting_AfterExtractEntry,
    Extracting_ExtractEntryWouldOverwrite,
    Extracting_EntryBytesWritten,
    Extracting_BeforeExtractAll,
    Extracting_AfterExtractAll,
    Error_Saving,
};

struct ExtractProgressEventArgs {
    ZipProgressEventType EventType = ZipProgressEventType::Adding_Started;
    int EntriesExtracted = 0;
    int EntriesTotal = 0;
    /// A handler sets it to stop after the present entry, where the archive listens.
    bool Cancel = false;
};

/// A zip archive, for one thread at a time; handlers of its progress may come and go on any.
class IZipFile {
public:
    IZipFile() = default;
    IZipFile(const IZipFile&) = delete;
    IZipFile& operator=(const IZipFile&) = delete;
    virtual ~IZipFile() = default;

    Signal<ExtractProgressEventArgs&> ExtractProgress;

    virtual const std::string& Name() const = 0;
    /// Bytes; below 1 takes the default.
    virtual int BufferSize() const = 0;
    virtual void SetBufferSize(int size) = 0;
    /// In the directory's order.
    virtual const std::vector<Ptr<IZipEntry>>& Entries() = 0;
    /// An entry that fails ends the extraction with its error. The archive reader checks every name before it writes
    /// anything; the inflater's archive checks each entry's name as it comes to it.
    virtual void ExtractAll(const std::string& basePath) = 0;
    virtual void Dispose() = 0;

protected:
    /// Tells whether a handler asked to stop.
    bool Announce(ExtractProgressEventArgs progress)
    {
        ExtractProgress.Raise(progress);
        return progress.Cancel;
    }
};

}
