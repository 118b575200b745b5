#pragma once

#include "foundation/sqlite/ISQLiteConnection.h"

namespace Korrin::CSVImporters {

/// The last step of the build: the scripts that bring the servers' copy of the game's data up to date.
class BalancingExporter {
public:
    explicit BalancingExporter(SQLite::ISQLiteConnection& connection) : _connection(connection) {}

    /// Creates the bundling table, which stays empty (BundlingTable can fill it), and writes "sql_update.sql" and
    /// "sql_contest_update.sql" into the folder.
    void GenerateBundlingTable(const std::string& folder);

private:
    std::string CatalogueScript();
    std::string ContestScript();

    SQLite::ISQLiteConnection& _connection;
};

}
