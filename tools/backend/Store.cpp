#include "backend/Store.h"

#include <sqlite3.h>

namespace LocalBackend {

Store::Store(const std::string& path, bool readOnly) : _database(nullptr, sqlite3_close)
{
    sqlite3* database = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int result = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
    // Owned before the result is checked: SQLite usually gives a handle even when opening fails,
    // and Check reads the message from it.
    _database.reset(database);
    Check(result);
    sqlite3_busy_timeout(database, 1000);
    if (readOnly)
        return;
    Run("PRAGMA journal_mode = WAL");
    Run("PRAGMA synchronous = NORMAL");
}

std::vector<Json> Store::Run(std::string_view sql, const std::vector<Json>& values)
{
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(_database.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
    // SQLite numbers parameters from 1; one left unbound counts as NULL.
    for (int i = 0; i < std::ssize(values); ++i)
        if (!values[i].IsNull())
            Check(sqlite3_bind_text(statement, i + 1, values[i].ToString().c_str(), -1, SQLITE_TRANSIENT));

    std::vector<Json> rows;
    int result = 0;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Json& row = rows.emplace_back(Json::Table());
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.Set(sqlite3_column_name(statement, column),
                    OptionalText(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
    }
    Check(result);
    return rows;
}

void Store::Check(int result) const
{
    if (result != SQLITE_OK && result != SQLITE_DONE)
        throw FileError("The database failed: {}", sqlite3_errmsg(_database.get()));
}

}
