#pragma once

#include "runtime/formats/Json.h"

#include <functional>

namespace Vessa::Orbly {

/// A table in the social server's form: {"title": [column names], "data": [[texts], ...]}, each row's first cell its
/// id. Calls `row` for each row, or for the first row only; a table without its two lists is nothing. The cells beside
/// the id come with their column names; a column whose name is no text is left out. A row without a decimal id, or
/// with more cells than there are columns, throws `FormatError`, after the rows before it were handled: the caller's
/// transaction takes them back.
void ForEachServerRow(const Json& table, bool onlyTheFirstOne,
                      const std::function<void(int id, const std::vector<std::pair<std::string, Json>>& cells)>& row);

/// A cell's whole number; `FormatError` when it holds none.
int NumberCell(const Json& cell);
/// A cell's text; empty for a cell that is no text.
std::string TextCell(const Json& cell);

}
