#include "artbuild/frame/Bundles.h"

#include "data/sqlite/SQLiteConnection.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/File.h"
#include "runtime/io/TemporaryDirectory.h"

namespace Art {
namespace {

/// The back end names the real address in its answer to the update check.
constexpr std::string_view BaseUrl = "http://127.0.0.1/content/";

std::string Md5(ByteSpan bytes)
{
    return Hex::Encode(Digest::Md5(bytes));
}

std::string BundleOf(const std::string& path)
{
    return path.ends_with(".vorn") ? "figures.bun" : path.ends_with(".assetbundle") ? "boutiques.bun" : "pictures.bun";
}

Bytes WriteCatalogue(const Files& files, const Files& bundles)
{
    std::map<std::string, std::string> bundleSums;
    for (const auto& [name, bundle] : bundles)
        bundleSums[name] = Md5(bundle);

    const TemporaryDirectory folder;
    const auto database = New<SQLite::SQLiteConnection>(folder / "bundle_info.db");
    database->Execute("BEGIN");
    database->Execute(
        "CREATE TABLE bundle_info (bundle_info_id INTEGER PRIMARY KEY, bundle_name TEXT, bundle_size TEXT, "
        "bundle_md5 TEXT, file_name TEXT, file_size TEXT, file_md5 TEXT, tags TEXT, types TEXT)");
    database->Execute("CREATE INDEX bundle_info_file_name ON bundle_info (file_name)");
    for (const auto& [path, file] : files) {
        const std::string bundle = BundleOf(path);
        database->Execute("INSERT INTO bundle_info VALUES (NULL, ?, ?, ?, ?, ?, ?, 'initial-bundle', 'general')",
                          {bundle, std::to_string(bundles.at(bundle).size()), bundleSums.at(bundle), path,
                           std::to_string(file.size()), Md5(file)});
    }
    database->Execute("COMMIT");
    return File::ReadAllBytes(folder / "bundle_info.db");
}

} // namespace

Files PackBundles(const Files& files)
{
    std::map<std::string, ZipWriter> writers;
    for (const auto& [path, file] : files)
        writers[BundleOf(path)].Add(
            path, file, path.ends_with(".pvr") ? ZipWriter::Compression::Deflate : ZipWriter::Compression::Store);

    Files shipped;
    size_t totalSize = 0;
    for (const auto& [name, writer] : writers)
        totalSize += (shipped[name] = writer.ToBytes()).size();

    const Bytes catalogue = WriteCatalogue(files, shipped);
    ZipWriter catalogueBundle;
    catalogueBundle.Add("bundle_info.db", catalogue);
    shipped["bundle_info.bun"] = catalogueBundle.ToBytes();
    shipped[std::string(PackageListName)] =
        ToBytes(fmt::format(R"({{"version_hash":"{}","base_url":"{}","size":0,"initial_file_size":{}}})",
                            Md5(catalogue), BaseUrl, totalSize));
    return shipped;
}

} // namespace Art
