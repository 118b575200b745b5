/*
 * Packs files into zip bundles by their extension and describes them in a SQLite catalogue, which
 * is zipped as a bundle of its own. PackBundles must finish the bundles first, because the
 * catalogue records their sizes and MD5 sums. The package list comes last, since its version is
 * the MD5 of the catalogue.
 */
#include "artbuild/frame/Bundles.h"

#include "runtime/Error.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/File.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/text/Strings.h"

#include <sqlite3.h>

namespace Art {
namespace {

/// The back end names the real address in its answer to the update check.
constexpr std::string_view BaseUrl = "http://127.0.0.1/content/";

std::string Md5(ByteSpan bytes)
{
    return Hex::Encode(Digest::Md5(bytes));
}

// Both the packing and the catalogue ask here, so a file is listed under the bundle that holds it.
// Whatever has neither extension goes to the pictures.
std::string BundleOf(const std::string& path)
{
    return path.ends_with(".vorn") ? "figures.bun" : path.ends_with(".assetbundle") ? "boutiques.bun" : "pictures.bun";
}

Bytes WriteCatalogue(const Files& files, const Files& bundles)
{
    std::map<std::string, std::string> bundleSums;
    for (const auto& [name, bundle] : bundles)
        bundleSums[name] = Md5(bundle);

    std::string script =
        "BEGIN; CREATE TABLE bundle_info (bundle_info_id INTEGER PRIMARY KEY, bundle_name TEXT, bundle_size TEXT, "
        "bundle_md5 TEXT, file_name TEXT, file_size TEXT, file_md5 TEXT, tags TEXT, types TEXT);"
        "CREATE INDEX bundle_info_file_name ON bundle_info (file_name);";
    for (const auto& [path, file] : files) {
        const std::string bundle = BundleOf(path);
        // Only the path can contain a quote, so it alone is escaped, by doubling; the other texts
        // are fixed names and hex sums.
        script += fmt::format(
            "INSERT INTO bundle_info VALUES (NULL, '{}', {}, '{}', '{}', {}, '{}', 'initial-bundle', 'general');",
            bundle, bundles.at(bundle).size(), bundleSums.at(bundle), Strings::Replace(path, "'", "''"), file.size(),
            Md5(file));
    }

    const TemporaryDirectory folder;
    sqlite3* database = nullptr;
    // sqlite3_open can leave a handle even when it fails, so closing is arranged beforehand. As
    // `close` is declared after `folder`, the database is closed before its folder goes, and after
    // sqlite3_errmsg has read the error.
    const ScopeExit close([&] { sqlite3_close(database); });
    if (sqlite3_open((folder / "bundle_info.db").c_str(), &database) != SQLITE_OK ||
        sqlite3_exec(database, (script + "COMMIT").c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw FileError("Cannot write the catalogue: {}", sqlite3_errmsg(database));
    return File::ReadAllBytes(folder / "bundle_info.db");
}

} // namespace

Files PackBundles(const Files& files)
{
    std::map<std::string, ZipWriter> writers;
    // A writer appears with its first file, so a bundle without files is not made.
    for (const auto& [path, file] : files)
        writers[BundleOf(path)].Add(
            path, file, path.ends_with(".pvr") ? ZipWriter::Compression::Deflate : ZipWriter::Compression::Store);

    Files shipped;
    size_t totalSize = 0;
    for (const auto& [name, writer] : writers)
        totalSize += (shipped[name] = writer.ToBytes()).size();

    // `totalSize` is already complete here, so initial_file_size counts the bundles of files but
    // not the catalogue's. Any changed file changes its sum in the catalogue, and with it
    // version_hash.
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
