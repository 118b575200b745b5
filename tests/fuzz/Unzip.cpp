#include "runtime/Error.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/io/TemporaryDirectory.h"
#include "social/BackupArchive.h"
#include "social/StandardCloudBackupManager.h"

namespace {

/// Checksums would stop most mutations of the data at the door, so what is no archive becomes a sound one whose first
/// line names its entries, parted by "|", and whose rest is their content, shared out among them.
Bytes AsArchive(ByteSpan input)
{
    if (AsText(input).starts_with("PK"))
        return {input.begin(), input.end()};
    const std::string_view text = AsText(input);
    const size_t lineEnd = std::min(text.find('\n'), text.size());
    std::vector<std::string> names;
    for (size_t start = 0; start <= lineEnd;) {
        const size_t end = std::min(text.find('|', start), lineEnd);
        names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string_view content = text.substr(std::min(lineEnd + 1, text.size()));
    ZipWriter archive;
    const size_t share = content.size() / names.size();
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string_view part = content.substr(index * share, index + 1 == names.size() ? content.npos : share);
        archive.Add(names[index], ::ToBytes(part),
                    index % 2 == 0 ? ZipWriter::Compression::Deflate : ZipWriter::Compression::Store);
    }
    return archive.ToBytes();
}

/// Whether every file and folder under `root` lies in `folder`.
bool AllInside(const std::string& root, const std::string& folder)
{
    for (const auto& paths : {Directory::Files(root, "*", Directory::Search::Recursive),
                              Directory::Directories(root, "*", Directory::Search::Recursive)})
        for (const std::string& path : paths)
            if (path != root + "/in" && path != folder && !path.starts_with(folder + "/"))
                return false;
    return true;
}

/// Whether the folder holds only files that a backup may hold, each within its size, and no folder.
bool OnlyBackupFiles(const std::string& folder)
{
    using Vessa::UserService::StandardCloudBackupManager;
    for (const std::string& file : Directory::Files(folder, "*", Directory::Search::Recursive)) {
        const auto most = StandardCloudBackupManager::MostBytesOf(Path::FileName(file));
        if (!most || File::Length(file) > *most || Path::DirectoryName(file) != folder)
            return false;
    }
    return Directory::Directories(folder, "*", Directory::Search::Recursive).empty();
}

} // namespace

// Archives come from outside twice: a bundle downloaded from the content server is unpacked whole, with every name
// checked first, and a backup downloaded for a restore is unpacked by the backup manager's own unpacking, which takes
// only the files that a backup may hold, each within its size. Neither may write anywhere but into its folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TemporaryDirectory root, downloads;
    const std::string folder = root / "in/side";
    const std::string archive = downloads / "archive.zip";
    Bytes input;
    try {
        input = AsArchive({data, size});
    } catch (const Error&) {
        return 0;
    }
    try {
        const ZipReader reader(input);
        Directory::Delete(root / "in", true);
        Directory::Create(folder);
        try {
            reader.ExtractAll(folder);
        } catch (const Error&) {
        }
        if (!AllInside(root.Path(), folder))
            __builtin_trap();
    } catch (const Error&) {
    }

    Directory::Delete(root / "in", true);
    File::WriteAllBytes(archive, input);
    bool unpacked = false;
    try {
        Vessa::UserService::BackupArchive::Unpack(archive, folder);
        unpacked = true;
    } catch (const Error&) {
    }
    if (!AllInside(root.Path(), folder) || (unpacked && !OnlyBackupFiles(folder)))
        __builtin_trap();
    File::Delete(archive);
    Directory::Delete(root / "in", true);
    return 0;
}
