#pragma once

#include "foundation/zip/ZipEntry.h"
#include "runtime/Signal.h"

#include <optional>

namespace Vessa::IO::Compression {

enum class ZipProgressEventType {
    Extracting_BeforeExtractEntry = 17,
    Extracting_AfterExtractEntry = 18,
    Extracting_BeforeExtractAll = 21,
    Extracting_AfterExtractAll = 22,
};

struct ExtractProgressEventArgs {
    ZipProgressEventType EventType;
    int EntriesExtracted = 0;
    int EntriesTotal = 0;
    /// A handler sets it to stop after the present entry.
    bool Cancel = false;
};

/// A zip archive, for one thread at a time. Nothing is opened until its entries are asked for.
class ZipFile {
public:
    /// A given stream is read in place of the file. It must outlive the archive and its entries, and stays open.
    explicit ZipFile(std::string name, Stream* stream = nullptr, InflateMethod method = InflateMethod::ZLib)
        : _name(std::move(name)), _stream(stream), _method(method)
    {
    }

    Signal<ExtractProgressEventArgs&> ExtractProgress;

    const std::string& Name() const { return _name; }
    /// The archive's bytes: the given stream, behind a KeepOpenStream, or the file, opened on first use. None after
    /// Dispose, which is traced.
    std::shared_ptr<Stream> ZipStream();
    /// The archive's directory, read on first use. None after Dispose, which is traced.
    Ptr<const ZipReader> ZLibZipFile();
    /// In the directory's order; none after Dispose.
    const std::vector<ZipEntry>& Entries();
    /// An entry that fails ends the extraction with its error.
    void ExtractAll(const std::string& basePath);
    void Dispose();

private:
    bool Announce(ExtractProgressEventArgs progress);

    std::string _name;
    Stream* _stream;
    InflateMethod _method;
    std::shared_ptr<Stream> _zipStream;
    Ptr<const ZipReader> _zlibZipFile;
    std::optional<std::vector<ZipEntry>> _entries;
    bool _disposed = false;
};

using IZipFile = ZipFile;
using IZipEntry = ZipEntry;

namespace ZipFileFactory {

/// A method that does not exist throws ArgumentError.
Ptr<ZipFile> Read(InflateMethod inflateMethod, std::string fileName, Stream* stream = nullptr);

}

}
