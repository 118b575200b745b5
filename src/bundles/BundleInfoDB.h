#pragma once

#include "runtime/Ptr.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace SQLite {
class SQLiteConnection;
}

/// One row of the catalogue: a content file, the bundle that holds it, and one of its tags.
struct BundleInfo {
    /// Below 1 for a row that was not found.
    int BundleInfoId = 0;
    std::string BundleName;
    std::string BundleSize;
    std::string BundleMd5;
    std::string FileName;
    std::string FileSize;
    std::string FileMd5;
    std::string Tags;
    std::string Types;
};

/// The catalogue of the content, "bundle_info.db". Any thread may ask. While it is closed (as it is while a new one
/// takes its place), the lookups by file name and by bundle name answer from what they found before and every other
/// lookup answers empty; a reopening forgets what was found. A query that fails throws.
class BundleInfoDB {
public:
    using Names = std::vector<std::string>;
    using Rows = std::vector<BundleInfo>;
    /// Never empty as a pointer, and unchanged by a reopening.
    using SharedRows = Ptr<const Rows>;

    static constexpr auto FileName = "bundle_info.db";
    static constexpr auto InitialTag = "initial-bundle";

    static Ptr<BundleInfoDB> Instance();
    /// Whether the file is there and is a sound catalogue.
    static bool IsCatalogue(const std::string& path);

    /// An empty path reopens the previous file.
    void SetupBundleInfoDb(const std::string& path = {});
    void CloseBundleInfoDbConnect();
    void CloseConnection() { CloseBundleInfoDbConnect(); }
    bool IsOpen();

    BundleInfo GetBundleInfoByFileName(const std::string& fileName);
    /// A row found before by its file name, else the first row of the bundle.
    BundleInfo GetBundleInfoByBundleName(const std::string& bundleName);
    SharedRows GetBundleInfoListByBundleName(const std::string& bundleName);
    SharedRows GetBundleInfosByTag(const std::string& tag);
    /// Ordered by bundle name.
    Rows GetBundleInfoListByBundleNames(const Names& bundleNames);
    Names GetFileNamesByTags(const Names& tags);
    /// The bundles that hold any of the files, those with the fewest rows first.
    Names GetBundleNamesByFileNames(const Names& fileNames);

    struct ByName {
        std::map<std::string, BundleInfo> Bundles;
        std::map<std::string, BundleInfo> Files;
    };
    /// One row for each name; those that end in ".bun" name bundles.
    ByName GetBundleInfosByNameList(const Names& names);

private:
    using Cache = std::map<std::string, SharedRows>;

    Rows Select(std::string_view column, const Names& values);
    SharedRows SelectCached(Cache& cache, std::string_view column, const std::string& value);

    /// The query lock, taken before the cache lock and never inside it.
    std::recursive_mutex _mutex;
    std::string _path;
    Ptr<SQLite::SQLiteConnection> _connection;
    std::mutex _cacheMutex;
    Cache _byFileName;
    Cache _byBundleName;
    Cache _byTag;
};
