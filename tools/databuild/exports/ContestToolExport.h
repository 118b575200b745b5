#pragma once

#include "data/sqlite/ISQLiteConnection.h"
#include "databuild/importers/TagImporters.h"

namespace Korrin::CSVImporters {

/// The script that loads the server's contest tool with the catalogue and the requirements of a finished database.
class ContestToolExport {
public:
    explicit ContestToolExport(SQLite::ISQLiteConnection& connection) : _connection(connection) {}

    std::string Script(const std::vector<BrandImporter::ContestBrand>& brands);

private:
    /// A row of one of the tool's tables, by column name. A column without an entry is written empty.
    using Entry = std::map<std::string_view, SQLite::SqlValue>;
    using Columns = std::vector<std::string_view>;
    using Entries = std::map<int, Entry>;

    /// The first column is the key. The names must outlive the entries.
    Entries Select(std::string_view table, const Columns& columns, const Entry& defaults = {});
    Entries SelectDecor(std::string_view table, const Columns& columns, const Entry& defaults);
    void CollectProducts();
    void CollectLooks();
    void CollectContestRewards();
    void CollectVipRewards();
    static std::string Write(std::string_view table, std::string_view columns, const Entries& entries);

    SQLite::ISQLiteConnection& _connection;
    Entries _items;
    Entries _props;
    Entries _furniture;
    Entries _wallpapers;
    Entries _floorTiles;
};

}
