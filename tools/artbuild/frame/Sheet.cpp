/*
 * Turns the lines of a CSV file into rows of text cells, which are parsed only when a number or a
 * colour is asked for.
 */
#include "artbuild/frame/Sheet.h"

#include "runtime/Error.h"
#include "runtime/formats/Csv.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"

namespace Art {

const std::string& Row::Text(const std::string& column) const
{
    const auto cell = _cells.find(column);
    if (cell == _cells.end())
        throw KeyError("The sheet has no column {}", column);
    return cell->second;
}

int Row::Integer(const std::string& column) const
{
    return Text(column).empty() ? 0 : ParseInt(Text(column));
}

Color Row::Colour(const std::string& column, Color fallback) const
{
    const std::string& text = Text(column);
    return text.empty() ? fallback : Color::Parse(text.starts_with('#') ? text : "#" + text);
}

std::vector<Row> ReadSheet(const std::string& path)
{
    std::vector<Row> rows;
    for (CsvReader sheet(File::ReadAllText(path)); sheet.Next();) {
        std::map<std::string, std::string> cells;
        for (const std::string& header : sheet.Headers())
            cells[header] = sheet.Text(header).OrEmpty();
        // Without an "Import" column each line is kept; with one, an empty cell or "y" drops the
        // line. The test with contains comes first because cells["Import"] would add the missing
        // cell.
        if (!cells.contains("Import") || cells["Import"] == "Y")
            rows.emplace_back(std::move(cells), fmt::format("{}:{}", Path::FileName(path), sheet.Line()));
    }
    return rows;
}

} // namespace Art
