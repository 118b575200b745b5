/*
 * Builds an archive's bytes in memory. Finish packs each file and fills two streams in one pass,
 * the table and the packed contents, then puts the signature and checksum before them; Save writes
 * that result to the disk.
 */
#include "engine/resources/ArchiveWriter.h"

#include "engine/resources/ArchiveFormat.h"
#include "runtime/Error.h"
#include "runtime/io/Binary.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"

#include <zlib.h>

namespace {

Bytes Pack(const Bytes& data)
{
    uLongf size = compressBound(data.size());
    // compressBound is the worst case, so compress has room enough. It then sets `size` to the
    // length really used, to which the buffer shrinks below.
    Bytes packed(size);
    if (compress(packed.data(), &size, data.data(), data.size()) != Z_OK)
        throw Error("Cannot pack an archive's file");
    packed.resize(size);
    return packed;
}

}

Bytes ArchiveWriter::Finish() const
{
    MemoryStream body, contents;
    Binary::WriteText(body, _name);
    Binary::Write(body, static_cast<uint32_t>(_files.size()));
    // No offsets are written: the contents follow in the table's order, so the packed sizes add up
    // to each file's position.
    for (const auto& [path, data] : _files) {
        const Bytes packed = Pack(data);
        Binary::WriteText(body, path);
        Binary::Write(body, static_cast<uint32_t>(packed.size()));
        Binary::Write(body, static_cast<uint32_t>(data.size()));
        contents.Write(packed);
    }
    body.Write(contents.Data());

    MemoryStream archive;
    archive.WriteText(ArchiveFormat::Signature);
    Binary::Write(archive, static_cast<uint32_t>(crc32_z(0, body.Data().data(), body.Data().size())));
    archive.Write(body.Data());
    return archive.Take();
}

void ArchiveWriter::Save(const std::string& path) const
{
    File::WriteAllBytes(path, Finish());
}
