#pragma once

#include "foundation/zip/IZipFile.h"
#include "foundation/zip/rarededoziri/ZipEntry.h"

#include <optional>

namespace Vessa::IO::Compression::RareDedoziri {

/// An archive whose entries the inflater reads from its stream. Nothing is opened until its entries are asked for.
class ZipFile : public IZipFile {
public:
    /// A given stream is read in place of the file, behind a KeepOpenStream: it must outlive the archive and its
    /// entries, and stays open.
    static Ptr<ZipFile> Read(std::string fileName, Stream* zipStream = nullptr);
    ZipFile(std::string name, Stream* zipStream) : _name(std::move(name)), _stream(zipStream) {}

    const std::string& Name() const override { return _name; }
    int BufferSize() const override { return _bufferSize; }
    void SetBufferSize(int size) override { _bufferSize = size; }

    /// The archive's bytes: the given stream or the file, opened on first use. None after Dispose, which is traced.
    std::shared_ptr<Stream> ZipStream();
    /// The archive's directory, read on first use. None after Dispose, which is traced.
    Ptr<const ZipReader> ZLibZipFile();
    /// None after Dispose, which is traced.
    const std::vector<Ptr<IZipEntry>>& Entries() override;
    /// A handler's Cancel stops it after the present entry.
    void ExtractAll(const std::string& basePath) override;
    /// The file closes when the last reader opened before has gone; a caller's stream stays open.
    void Dispose() override;

private:
    std::string _name;
    Stream* _stream;
    int _bufferSize = 0;
    std::shared_ptr<Stream> _zipStream;
    Ptr<const ZipReader> _zlibZipFile;
    std::optional<std::vector<Ptr<IZipEntry>>> _entries;
    bool _disposed = false;
};

}
