/*
 * Answers lookups in a read-only SQLite table, by file name, bundle name or tag. Every query on
 * the open connection goes through Select, which holds the query lock; SelectCached puts a map of
 * shared, unchanging row lists in front of it, guarded by a second lock. SetupBundleInfoDb opens
 * or reopens the file and empties the maps, while closing leaves them filled.
 */
#include "bundles/BundleInfoDB.h"

#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"

#include <algorithm>

using SQLite::SqlValues;

namespace {

// RowOf reads the values by position, so a change of order or number here must be made there too.
constexpr std::string_view Columns =
    "bundle_info_id, bundle_name, bundle_size, bundle_md5, file_name, file_size, file_md5, tags, types";

BundleInfo RowOf(const SqlValues& values)
{
    // A null column becomes an empty text. The checked access comes first, so a row that is too
    // short throws before the unchecked one is reached.
    const auto text = [&](size_t index) { return values.at(index).IsNull() ? std::string() : values[index].AsText(); };
    return {.BundleInfoId = values.at(0).AsInt(),
            .BundleName = text(1),
            .BundleSize = text(2),
            .BundleMd5 = text(3),
            .FileName = text(4),
            .FileSize = text(5),
            .FileMd5 = text(6),
            .Tags = text(7),
            .Types = text(8)};
}

}

Ptr<BundleInfoDB> BundleInfoDB::Instance()
{
    // The updater's pool workers may still ask for it while the process ends, so it is never destroyed.
    static const auto* const instance = new Ptr<BundleInfoDB>(New<BundleInfoDB>());
    return *instance;
}

bool BundleInfoDB::IsCatalogue(const std::string& path)
{
    if (!File::Exists(path))
        return false;
    try {
        const auto connection = New<SQLite::SQLiteConnection>(path, SQLite::SQLiteOpenFlags::ReadOnly);
        // Naming every column makes a file without the table, or without one of its columns, throw
        // here. A table with no rows still passes, and one row at most is read.
        connection->Query(fmt::format("SELECT {} FROM bundle_info LIMIT 1", Columns));
        connection->Close();
        return true;
    } catch (const std::exception& error) {
        Log::Warning("Not a catalogue: {}: {}", path, error.what());
        return false;
    }
}

void BundleInfoDB::SetupBundleInfoDb(const std::string& path)
{
    {
        const std::lock_guard lock(_mutex);
        if (!path.empty())
            _path = path;
        // The old connection goes before the file is looked for, so a path with no file leaves the
        // catalogue closed.
        if (_connection) {
            _connection->Close();
            _connection = nullptr;
        }
        if (!_path.empty() && File::Exists(_path))
            _connection = New<SQLite::SQLiteConnection>(_path, SQLite::SQLiteOpenFlags::ReadOnly);
    }
    // Taken only after the query lock has been released, so the two are not nested here.
    const std::lock_guard lock(_cacheMutex);
    _byFileName.clear();
    _byBundleName.clear();
    _byTag.clear();
}

// The caches stay: while the file is closed to be replaced, what was found in it is still the answer.
void BundleInfoDB::CloseBundleInfoDbConnect()
{
    const std::lock_guard lock(_mutex);
    if (!_connection)
        return;
    Log::Info("close bundle info db connection");
    try {
        _connection->Close();
    } catch (const std::exception& error) {
        Log::Warning("The catalogue did not close cleanly: {}", error.what());
    }
    _connection = nullptr;
}

bool BundleInfoDB::IsOpen()
{
    const std::lock_guard lock(_mutex);
    return static_cast<bool>(_connection);
}

/// In the catalogue's order within each group of values; long lists are asked for in groups, as SQLite limits the
/// values of one statement.
BundleInfoDB::Rows BundleInfoDB::Select(std::string_view column, const Names& values)
{
    // 12,000 values make three statements, of 5,000, 5,000 and 2,000 values.
    constexpr size_t GroupSize = 5000;
    Rows rows;
    const std::lock_guard lock(_mutex);
    // The connection is tested under the lock, so a closed catalogue gives no rows instead of a
    // null access. An empty list of values runs no statement.
    for (size_t start = 0; start < values.size() && _connection; start += GroupSize) {
        std::string marks;
        SqlValues arguments;
        for (size_t index = start; index < std::min(values.size(), start + GroupSize); ++index) {
            // Three values give "?,?,?". The values are bound as arguments, while the column name
            // goes into the statement itself and so must come from this class, as it does now.
            marks += marks.empty() ? "?" : ",?";
            arguments.emplace_back(values[index]);
        }
        for (const auto& found :
             _connection->Query(fmt::format("SELECT {} FROM bundle_info WHERE {} IN ({}) ORDER BY bundle_info_id",
                                            Columns, column, marks),
                                arguments))
            rows.push_back(RowOf(found));
    }
    return rows;
}

BundleInfoDB::SharedRows BundleInfoDB::SelectCached(Cache& cache, std::string_view column, const std::string& value)
{
    // One empty list serves every miss, so callers may look into the result without testing the
    // pointer.
    static const SharedRows none = New<const Rows>();
    if (value.empty())
        return none;
    {
        const std::lock_guard lock(_cacheMutex);
        if (const auto found = cache.find(value); found != cache.end())
            return found->second;
    }
    // The cache lock is free during the query, because Select takes the query lock, which must
    // come first. Two threads may therefore both query for the same value.
    Rows rows = Select(column, {value});
    // A miss is asked again, for the file may come with the next catalogue.
    if (rows.empty())
        return none;
    auto shared = SharedRows(New<const Rows>(std::move(rows)));
    const std::lock_guard lock(_cacheMutex);
    // If another thread stored the value meanwhile, its list stays and is returned, so both
    // callers share one list.
    return cache.try_emplace(value, shared).first->second;
}

BundleInfo BundleInfoDB::GetBundleInfoByFileName(const std::string& fileName)
{
    const auto rows = SelectCached(_byFileName, "file_name", fileName);
    // A first row with an id below 1 counts as not found, and the caller gets a default row, whose
    // id is 0.
    return rows->empty() || rows->front().BundleInfoId < 1 ? BundleInfo{} : rows->front();
}

BundleInfo BundleInfoDB::GetBundleInfoByBundleName(const std::string& bundleName)
{
    if (bundleName.empty())
        return {};
    {
        // Rows already found by file name are searched first, which needs no query and works while
        // the catalogue is closed. With several rows of the bundle held, the one returned need not
        // be its first in the catalogue.
        const std::lock_guard lock(_cacheMutex);
        for (const auto& [name, rows] : _byFileName)
            if (const auto found = std::ranges::find(*rows, bundleName, &BundleInfo::BundleName); found != rows->end())
                return *found;
    }
    // This result is not kept; only SelectCached fills the maps.
    const auto rows = Select("bundle_name", {bundleName});
    return rows.empty() ? BundleInfo{} : rows.front();
}

BundleInfoDB::SharedRows BundleInfoDB::GetBundleInfoListByBundleName(const std::string& bundleName)
{
    return SelectCached(_byBundleName, "bundle_name", bundleName);
}

BundleInfoDB::SharedRows BundleInfoDB::GetBundleInfosByTag(const std::string& tag)
{
    // Unlike the lookups by name, a closed catalogue answers no tag, not even from what it found before.
    if (!IsOpen())
        return New<const Rows>();
    return SelectCached(_byTag, "tags", tag);
}

BundleInfoDB::Rows BundleInfoDB::GetBundleInfoListByBundleNames(const Names& bundleNames)
{
    Rows rows = Select("bundle_name", bundleNames);
    // The sort is stable, so rows of one bundle stay in the order in which Select returned them.
    std::ranges::stable_sort(rows, {}, &BundleInfo::BundleName);
    return rows;
}

BundleInfoDB::Names BundleInfoDB::GetFileNamesByTags(const Names& tags)
{
    Names names;
    // A file with rows under two of the tags comes back twice, so only its first appearance is
    // kept.
    for (const auto& row : Select("tags", tags))
        if (std::ranges::find(names, row.FileName) == names.end())
            names.push_back(row.FileName);
    return names;
}

BundleInfoDB::Names BundleInfoDB::GetBundleNamesByFileNames(const Names& fileNames)
{
    std::vector<std::pair<size_t, std::string>> counted;
    for (const auto& row : Select("file_name", fileNames)) {
        if (std::ranges::find(counted, row.BundleName, &std::pair<size_t, std::string>::second) != counted.end())
            continue;
        // The count covers all rows of the bundle, not just those matching the files asked for,
        // and comes from the cache when it can. A bundle with 5 rows and one with 2 come out with
        // the second first.
        counted.emplace_back(GetBundleInfoListByBundleName(row.BundleName)->size(), row.BundleName);
    }
    // Bundles with equal counts keep the order in which they were first met.
    std::ranges::stable_sort(counted, {}, &std::pair<size_t, std::string>::first);
    Names names;
    for (auto& [count, name] : counted)
        names.push_back(std::move(name));
    return names;
}

BundleInfoDB::ByName BundleInfoDB::GetBundleInfosByNameList(const Names& names)
{
    ByName found;
    Names bundles;
    Names files;
    for (const auto& name : names)
        (name.ends_with(".bun") ? bundles : files).push_back(name);
    // Only the first row met for a bundle is kept, even if it holds many files. A name without a
    // row gets no entry, so callers must look it up rather than expect it.
    for (auto& row : Select("bundle_name", bundles))
        found.Bundles.try_emplace(row.BundleName, row);
    for (auto& row : Select("file_name", files))
        found.Files.try_emplace(row.FileName, row);
    return found;
}
