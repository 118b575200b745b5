#pragma once

#include "foundation/sqlite/ISQLiteConnection.h"

/// Statements in the dialect of the servers' database, in which every value is a quoted text.
namespace ServerSql {

constexpr size_t RowsPerStatement = 502;

/// A backslash would escape the quote after it, so a blank is put between the two.
std::string Quoted(std::string_view text);
std::string Quoted(const SQLite::SqlValue& value);
void AppendQuoted(std::string& text, std::string_view value);
void AppendQuoted(std::string& text, const SQLite::SqlValue& value);
/// "('a','b')"
std::string Row(const SQLite::SqlValues& values);
void AppendRow(std::string& text, const SQLite::SqlValues& values);

/// The rows as REPLACE statements; nothing for no rows. `laterHeadEnd` follows VALUES in all but the first.
std::string Replace(std::string_view table, std::string_view columns, const std::vector<std::string>& rows,
                    size_t rowsPerStatement = RowsPerStatement, std::string_view laterHeadEnd = " \n");
/// The same for `count` rows, which `appendRow` writes in turn in the form of Row.
std::string Replace(std::string_view table, std::string_view columns, size_t count,
                    const std::function<void(size_t, std::string&)>& appendRow,
                    size_t rowsPerStatement = RowsPerStatement, std::string_view laterHeadEnd = " \n");
std::string ReplaceTable(SQLite::ISQLiteConnection& connection, const SQLite::TableMapping& table);

/// INSERT statements of a whole table, with only its quotes doubled, for a tool that loads a table of the game's data
/// into another database. The build itself writes none.
struct InsertExport {
    static constexpr int RowsPerInsert = 500;

    std::vector<std::string> Results; ///< The finished statements, of every table exported so far.
    std::string Query; ///< What each export left unfinished: a statement head without rows.

    /// Answers what it added to `Query`; nothing for an empty table.
    std::string ExportQuery(SQLite::ISQLiteConnection& connection, const SQLite::TableMapping& table);
};

}
