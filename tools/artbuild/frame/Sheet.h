#pragma once

#include "engine/math/Color.h"

#include <map>
#include <string>
#include <vector>

namespace Art {

/// One line of a CSV file. A column that the file lacks throws; an empty cell is "", 0 or the fallback.
class Row {
public:
    explicit Row(std::map<std::string, std::string> cells) : _cells(std::move(cells)) {}

    const std::string& Text(const std::string& column) const;
    int Integer(const std::string& column) const;
    /// From "RRGGBB", with or without "#".
    Color Colour(const std::string& column, Color fallback = Color::White) const;

private:
    std::map<std::string, std::string> _cells;
};

/// The rows of a CSV file, less those whose "Import" cell is not "Y".
std::vector<Row> ReadSheet(const std::string& path);

} // namespace Art
