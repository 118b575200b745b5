/*
 * Builds SQL text in which each value, a number too, is a quoted text. AppendQuoted writes one
 * value, AppendRow joins a row of them in brackets, and Replace cuts the rows into statements of
 * bounded size; ReplaceTable feeds it a whole table. InsertExport goes its own way, with its own
 * quoting, and gathers its statements in Results across calls.
 */
#include "databuild/exports/ServerSql.h"

#include "runtime/Collections.h"
#include "runtime/text/Format.h"
#include "runtime/text/Strings.h"

namespace ServerSql {

void AppendQuoted(std::string& text, std::string_view value)
{
    // A quote is doubled, and a backslash before a quote, the closing one included, is kept from escaping it.
    const auto appendQuote = [&] { text += text.ends_with('\\') ? " '" : "'"; };
    text += '\'';
    size_t start = 0;
    // A quote in the value is written twice: once by appendQuote, and once as the first character
    // of the next piece, since `start` stays on it. So it's becomes 'it''s', and an empty value
    // becomes ''.
    for (size_t quote = value.find('\''); quote != value.npos; start = quote, quote = value.find('\'', quote + 1)) {
        text.append(value.substr(start, quote - start));
        appendQuote();
    }
    text.append(value.substr(start));
    appendQuote();
}

namespace {

/// Empty for no value.
std::string TextOf(const SQLite::SqlValue& value)
{
    const double* real = std::get_if<double>(&value.Get());
    return real ? ToText(*real) : value.AsText();
}

}

void AppendQuoted(std::string& text, const SQLite::SqlValue& value)
{
    if (const auto* own = std::get_if<std::string>(&value.Get()))
        return AppendQuoted(text, std::string_view(*own));
    // The temporary text lives until the call returns, so the view of it stays valid.
    AppendQuoted(text, std::string_view(TextOf(value)));
}

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 3);
    AppendQuoted(quoted, text);
    return quoted;
}

std::string Quoted(const SQLite::SqlValue& value)
{
    std::string quoted;
    AppendQuoted(quoted, value);
    return quoted;
}

void AppendRow(std::string& text, const SQLite::SqlValues& values)
{
    text += '(';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ',';
        AppendQuoted(text, values[i]);
    }
    text += ')';
}

std::string Row(const SQLite::SqlValues& values)
{
    std::string row;
    AppendRow(row, values);
    return row;
}

std::string Replace(std::string_view table, std::string_view columns, size_t count,
                    const std::function<void(size_t, std::string&)>& appendRow, size_t rowsPerStatement,
                    std::string_view laterHeadEnd)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // With 1000 rows and 502 per statement, heads go before rows 0 and 502, and rows 501 and
        // 999 end with a semicolon. `rowsPerStatement` must not be zero.
        if (i % rowsPerStatement == 0)
            text += fmt::format("REPLACE INTO {} ({}) VALUES{}", table, columns, i == 0 ? " \n" : laterHeadEnd);
        appendRow(i, text);
        const bool endsStatement = i + 1 == count || (i + 1) % rowsPerStatement == 0;
        text.append(endsStatement ? ";\n\n" : ",\n");
    }
    return text;
}

std::string Replace(std::string_view table, std::string_view columns, const std::vector<std::string>& rows,
                    size_t rowsPerStatement, std::string_view laterHeadEnd)
{
    return Replace(
        table, columns, rows.size(), [&](size_t i, std::string& text) { text.append(rows.at(i)); }, rowsPerStatement,
        laterHeadEnd);
}

std::string ReplaceTable(SQLite::ISQLiteConnection& connection, const SQLite::TableMapping& table)
{
    // "order" is a reserved word in SQL, hence the backquotes. The head takes its columns from the
    // mapping while the values come in the order of SELECT *, so the two orders must agree.
    const auto columns =
        Mapped(table.Columns(), [](const auto& column) { return column.Name == "order" ? "`order`" : column.Name; });
    const auto rows = connection.Query("SELECT * from " + SQLite::Quote(table.TableName()));
    return Replace(table.TableName(), Strings::Join(",", columns), rows.size(),
                   [&](size_t i, std::string& text) { AppendRow(text, rows[i]); });
}

std::string InsertExport::ExportQuery(SQLite::ISQLiteConnection& connection, const SQLite::TableMapping& table)
{
    const auto rows = connection.Query("SELECT * from " + SQLite::Quote(table.TableName()));
    if (rows.empty())
        return "";
    const std::string head =
        fmt::format("INSERT INTO {} ({}) VALUES ", table.TableName(),
                    Strings::Join(",", Mapped(table.Columns(), [](const auto& column) { return column.Name; })));
    std::string statement = head;
    int count = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool last = i + 1 == rows.size();
        const auto values = Mapped(rows[i], [](const SQLite::SqlValue& value) {
            return "'" + Strings::Replace(TextOf(value), "'", "''") + "'";
        });
        statement += fmt::format("({}){}", Strings::Join(",", values), last ? ";" : ",");
        // `count` runs one ahead of the rows held: it reaches 501 after row 500, so 1200 rows give
        // statements of 500, 500 and 200. The semicolon replaces the comma just written. The last
        // row always flushes, which leaves only the head in `statement`.
        if (++count > RowsPerInsert || last) {
            statement.back() = ';';
            Results.push_back(std::exchange(statement, head));
            count = 1;
        }
    }
    Query += statement;
    return statement;
}

}
