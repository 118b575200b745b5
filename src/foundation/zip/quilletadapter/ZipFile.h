#pragma once

#include "foundation/zip/IZipFile.h"

#include <optional>

class ZipReader;

namespace Vessa::IO::Compression::QuilletAdapter {

/// An archive as the archive reader gives it, which reads its directory at once.
class ZipFile : public IZipFile {
public:
    /// A given stream is read in place of the file; it must outlive the archive and its entries, and stays open.
    /// An archive without a sound directory throws FormatError.
    static Ptr<ZipFile> Read(std::string fileName, Stream* zipStream = nullptr);
    ZipFile(std::string name, Ptr<const ZipReader> archive) : _name(std::move(name)), _archive(std::move(archive)) {}

    const std::string& Name() const override { return _name; }
    int BufferSize() const override { return _bufferSize; }
    void SetBufferSize(int size) override { _bufferSize = size; }
    const std::vector<Ptr<IZipEntry>>& Entries() override;
    /// The progress is told, and a handler's Cancel is not heard: the reader extracts every entry.
    void ExtractAll(const std::string& basePath) override;
    /// Readers opened before keep what they need.
    void Dispose() override;

private:
    std::string _name;
    Ptr<const ZipReader> _archive;
    int _bufferSize = 0;
    std::optional<std::vector<Ptr<IZipEntry>>> _entries;
};

}
