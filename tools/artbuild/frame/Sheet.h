#pragma once

#include "engine/math/Color.h"
#include "runtime/Error.h"

#include <map>
#include <string>
#include <vector>

namespace Art {

/// One line of a CSV file. A column that the file lacks throws; an empty cell is "", 0 or the fallback.
class Row {
public:
    /// `place` is the sheet's file name and the line, as "Item.csv:12".
    explicit Row(std::map<std::string, std::string> cells, std::string place = {})
        : _cells(std::move(cells)), _place(std::move(place))
    {
    }

    const std::string& Place() const { return _place; }

    const std::string& Text(const std::string& column) const;
    int Integer(const std::string& column) const;
    /// From "RRGGBB", with or without "#".
    Color Colour(const std::string& column, Color fallback = Color::White) const;

private:
    std::map<std::string, std::string> _cells;
    std::string _place;
};

/// Does what a row asks for: an error is told at the row's sheet and line, so that whoever wrote the row finds it.
template <class Work> decltype(auto) ForRow(const Row& row, Work&& work)
{
    try {
        return work();
    } catch (const std::exception& error) {
        if (row.Place().empty())
            throw;
        throw KeyError("{}: {}", row.Place(), error.what());
    }
}

/// The rows of a CSV file, less those whose "Import" cell is not "Y".
std::vector<Row> ReadSheet(const std::string& path);

} // namespace Art
