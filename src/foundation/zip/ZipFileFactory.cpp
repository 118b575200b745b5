/*
 * Picks the archive implementation for an inflate method and passes the name and stream on to its
 * Read.
 */
#include "foundation/zip/ZipFileFactory.h"

#include "foundation/zip/quilletadapter/ZipFile.h"
#include "foundation/zip/rarededoziri/ZipFile.h"

namespace Vessa::IO::Compression {

Ptr<IZipFile> ZipFileFactory::Read(InflateMethod inflateMethod, const std::string& fileName, Stream* stream)
{
    switch (inflateMethod) {
    case InflateMethod::RareDedoziri: return RareDedoziri::ZipFile::Read(fileName, stream);
    case InflateMethod::ZLib: return QuilletAdapter::ZipFile::Read(fileName, stream);
    }
    // Reached only by a number cast to InflateMethod that matches neither case, since both cases
    // return.
    throw ArgumentError("Not supported inflate method {}", static_cast<int>(inflateMethod));
}

}
