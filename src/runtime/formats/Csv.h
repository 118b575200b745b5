#pragma once

#include "runtime/OptionalText.h"

#include <memory>
#include <string>
#include <vector>

struct csv_parser;

/// Reads comma-separated UTF-8 under a line of headers, a row at a time. Empty lines are skipped. An unquoted cell
/// loses its leading blanks and is absent when nothing is left; `""` is the empty text.
///
///     for (CsvReader sheet(text); sheet.Next();)
///         Add(sheet.Integer("id"), sheet.Text("name"));
class CsvReader {
public:
    explicit CsvReader(std::string text);
    ~CsvReader();

    const std::vector<std::string>& Headers() const { return _headers; }
    bool HasColumn(std::string_view header) const;

    /// Moves to the next row; false at the end.
    bool Next();
    /// The line on which the row starts, from 1.
    int Line() const { return _line; }
    const std::vector<OptionalText>& Cells() const { return _cells; }
    /// Absent also when there is no such column or the row is short.
    OptionalText Text(std::string_view header) const;
    /// 0 for an absent or empty cell; throws FormatError for one that is no integer.
    int Integer(std::string_view header) const;

private:
    static void OnCell(void* cell, size_t size, void* reader);
    static void OnRowEnd(int terminator, void* reader);

    std::string _text;
    size_t _offset = 0;
    size_t _cellStart = 0;
    int _lineAtOffset = 1;
    int _line = 0;
    std::unique_ptr<csv_parser> _parser;
    std::vector<OptionalText> _cells;
    bool _rowComplete = false;
    std::vector<std::string> _headers;
};

/// One line of CSV, without a line end; cells are quoted where they need it.
std::string ToCsvLine(const std::vector<std::string>& cells);
