#pragma once

#include "data/sqlite/ISQLiteConnection.h"

/// Statements in the dialect of the servers' database, in which every value is a quoted text.
namespace ServerSql {

constexpr size_t RowsPerStatement = 502;

/// A backslash would escape the quote after it, so a blank is put between the two.
std::string Quoted(std::string_view text);
std::string Quoted(const SQLite::SqlValue& value);
/// "('a','b')"
std::string Row(const SQLite::SqlValues& values);

/// The rows as REPLACE statements; nothing for no rows. `laterHeadEnd` follows VALUES in all but the first.
std::string Replace(std::string_view table, std::string_view columns, const std::vector<std::string>& rows,
                    size_t rowsPerStatement = RowsPerStatement, std::string_view laterHeadEnd = " \n");
std::string ReplaceTable(SQLite::ISQLiteConnection& connection, const SQLite::TableMapping& table);

}
