#pragma once

#include "foundation/zip/IZipFile.h"

namespace Vessa::IO::Compression::ZipFileFactory {

/// A given stream is read in place of the file; it must outlive the archive and its entries, and stays open. A method
/// that does not exist throws ArgumentError.
Ptr<IZipFile> Read(InflateMethod inflateMethod, const std::string& fileName, Stream* stream = nullptr);

}
