#pragma once

#include "databuild/BuildLog.h"
#include "databuild/importers/TagImporters.h"
#include "foundation/sqlite/ISQLiteConnection.h"

namespace Korrin::CSVImporters {

/// The script that loads the server's contest tool with the catalogue and the requirements of a finished database.
/// A contest whose reward cannot be read is a problem of the build's log; the rest of the script is still made.
class ContestToolExport {
public:
    ContestToolExport(SQLite::ISQLiteConnection& connection, BuildLog& log) : _connection(connection), _log(log) {}

    std::string Script(const std::vector<BrandImporter::ContestBrand>& brands);

private:
    /// A row of one of the tool's tables, by column name. A column without an entry is written empty. A row has a
    /// few dozen columns at most, and there are as many rows as items, so they are kept in a plain list.
    class Entry {
    public:
        using Value = std::pair<std::string_view, SQLite::SqlValue>;

        Entry() = default;
        Entry(std::initializer_list<Value> values) { insert(values); }

        SQLite::SqlValue& operator[](std::string_view column);
        const SQLite::SqlValue& at(std::string_view column) const;
        /// Null when the column has no entry.
        const SQLite::SqlValue* find(std::string_view column) const;
        /// Keeps the entries that are already there, as a map does.
        void insert(std::initializer_list<Value> values);

    private:
        std::vector<Value> _values;
    };
    using Entries = std::map<int, Entry>;

    /// The first column of the list is the key. The list must outlive the entries, which are keyed by views into it.
    Entries Select(std::string_view table, std::string_view columns, const Entry& defaults = {});
    Entries SelectDecor(std::string_view table, std::string_view columns, const Entry& defaults);
    void CollectProducts();
    void CollectLooks();
    void CollectContestRewards();
    void CollectVipRewards();
    static std::string Write(std::string_view table, std::string_view columns, const Entries& entries);

    SQLite::ISQLiteConnection& _connection;
    BuildLog& _log;
    Entries _items;
    Entries _props;
    Entries _furniture;
    Entries _wallpapers;
    Entries _floorTiles;
};

}
