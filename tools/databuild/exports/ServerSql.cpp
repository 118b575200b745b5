#include "databuild/exports/ServerSql.h"

#include "runtime/Collections.h"
#include "runtime/text/Format.h"
#include "runtime/text/Strings.h"

namespace ServerSql {

std::string Quoted(std::string_view text)
{
    // A quote is doubled, and a backslash before a quote, the closing one included, is kept from escaping it.
    std::string quoted;
    quoted.reserve(text.size() + 3);
    quoted += '\'';
    const auto appendQuote = [&] { quoted += quoted.ends_with('\\') ? " '" : "'"; };
    size_t start = 0;
    for (size_t quote = text.find('\''); quote != text.npos; start = quote, quote = text.find('\'', quote + 1)) {
        quoted.append(text.substr(start, quote - start));
        appendQuote();
    }
    quoted.append(text.substr(start));
    appendQuote();
    return quoted;
}

std::string Quoted(const SQLite::SqlValue& value)
{
    const double* real = std::get_if<double>(&value.Get());
    return Quoted(std::string_view(real ? ToText(*real) : value.AsText()));
}

std::string Row(const SQLite::SqlValues& values)
{
    std::string row = "(";
    for (const auto& value : values)
        row.append(row.size() > 1 ? "," : "").append(Quoted(value));
    return row + ")";
}

std::string Replace(std::string_view table, std::string_view columns, const std::vector<std::string>& rows,
                    size_t rowsPerStatement, std::string_view laterHeadEnd)
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % rowsPerStatement == 0)
            text += fmt::format("REPLACE INTO {} ({}) VALUES{}", table, columns, i == 0 ? " \n" : laterHeadEnd);
        const bool endsStatement = i + 1 == rows.size() || (i + 1) % rowsPerStatement == 0;
        text.append(rows.at(i)).append(endsStatement ? ";\n\n" : ",\n");
    }
    return text;
}

std::string ReplaceTable(SQLite::ISQLiteConnection& connection, const SQLite::TableMapping& table)
{
    const auto columns =
        Mapped(table.Columns(), [](const auto& column) { return column.Name == "order" ? "`order`" : column.Name; });
    const auto rows = connection.Query("SELECT * from " + SQLite::Quote(table.TableName()));
    return Replace(table.TableName(), Strings::Join(",", columns), Mapped(rows, Row));
}

}
