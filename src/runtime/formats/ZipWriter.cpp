/*
 * Queues entries in memory and has libzip build the archive into a memory buffer when the bytes
 * are asked for. Compression happens in zip_close; the buffer is read back afterwards. A fixed
 * date on each entry keeps the clock out of the result.
 */
#include "runtime/formats/ZipWriter.h"

#include "runtime/Error.h"
#include "runtime/io/File.h"

#include <ctime>
#include <memory>
#include <zip.h>

namespace {

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

void Check(bool succeeded, zip_t* archive = nullptr)
{
    if (!succeeded)
        throw FileError(std::string("Cannot write a zip archive: ") +
                        (archive ? zip_strerror(archive) : "out of memory"));
}

// Zip dates are local, so this is the same in every zone.
time_t FixedDate()
{
    std::tm date{};
    // Years count from 1900 and months from 0, so this is midnight on 1 January 2000.
    date.tm_year = 100;
    date.tm_mday = 1;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

Bytes ReadAll(zip_source_t* source)
{
    zip_stat_t facts;
    Check(zip_source_stat(source, &facts) == 0 && zip_source_open(source) == 0);
    Bytes bytes(facts.size);
    const auto count = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    Check(count == std::ssize(bytes));
    return bytes;
}

// libzip writes nothing for an archive without entries.
Bytes EmptyArchive()
{
    // An end record alone: its mark and 18 zero bytes, which state no entries and no comment.
    Bytes end{'P', 'K', 5, 6};
    end.resize(22);
    return end;
}

}

void ZipWriter::Add(std::string name, Bytes content, Compression compression)
{
    _entries.push_back({std::move(name), std::move(content), compression});
}

void ZipWriter::AddFile(std::string name, const std::string& path)
{
    Add(std::move(name), File::ReadAllBytes(path));
}

Bytes ZipWriter::ToBytes() const
{
    constexpr zip_uint32_t DeflateLevel = 6;
    if (_entries.empty())
        return EmptyArchive();

    const Source target(zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    Check(target != nullptr);
    Archive archive(zip_open_from_source(target.get(), ZIP_TRUNCATE, nullptr), zip_discard);
    Check(archive != nullptr);
    // The archive now owns one reference and zip_close gives it up. This second one keeps the
    // buffer readable for ReadAll and is released by `target`.
    zip_source_keep(target.get());

    for (const auto& entry : _entries) {
        // libzip does not copy the content, so _entries must stay unchanged until zip_close has
        // read it.
        zip_source_t* content = zip_source_buffer(archive.get(), entry.Content.data(), entry.Content.size(), 0);
        const auto index =
            zip_file_add(archive.get(), entry.Name.c_str(), content, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // zip_file_add takes over the source only when it succeeds.
        if (index < 0)
            zip_source_free(content);
        Check(index >= 0, archive.get());
        const bool isStored = entry.Method == Compression::Store;
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                 isStored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, isStored ? 0 : DeflateLevel);
        zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), FixedDate(), 0);
    }
    Check(zip_close(archive.get()) == 0, archive.get());
    // A successful zip_close has already freed the archive; discarding it too would free it twice.
    // After a failure `archive` still discards it.
    static_cast<void>(archive.release());
    return ReadAll(target.get());
}

void ZipWriter::Save(const std::string& path) const
{
    File::WriteAllBytes(path, ToBytes());
}
