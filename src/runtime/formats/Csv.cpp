#include "runtime/formats/Csv.h"

#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <csv.h>

CsvReader::CsvReader(std::string text)
    : _text(Strings::WithoutByteOrderMark(text)), _parser(std::make_unique<csv_parser>())
{
    csv_init(_parser.get(), 0);
    if (Next())
        _headers = Mapped(std::exchange(_cells, {}), &OptionalText::OrEmpty);
}

CsvReader::~CsvReader()
{
    csv_free(_parser.get());
}

bool CsvReader::HasColumn(std::string_view header) const
{
    return Contains(_headers, header);
}

// The parser is fed a byte at a time: it then stops at the end of a row, and `_offset` tells where each cell ends.
bool CsvReader::Next()
{
    _cells.clear();
    _rowComplete = false;
    _line = 0;
    // A row of blanks that the parser takes for a cell, such as a vertical tab, starts on the line where it ends.
    int lastLine = _lineAtOffset;
    for (; _offset < _text.size() && !_rowComplete; ++_offset) {
        const char byte = _text[_offset];
        if (_line == 0 && !Strings::IsWhiteSpace(byte))
            _line = _lineAtOffset;
        lastLine = _lineAtOffset;
        _lineAtOffset += byte == '\n';
        csv_parse(_parser.get(), &byte, 1, OnCell, OnRowEnd, this);
    }
    if (!_rowComplete)
        csv_fini(_parser.get(), OnCell, OnRowEnd, this);
    if (_line == 0)
        _line = lastLine;
    return _rowComplete;
}

// The parser trims both ends of an unquoted cell, so such a cell is taken from the text itself.
void CsvReader::OnCell(void* cell, size_t size, void* reader)
{
    auto& self = *static_cast<CsvReader*>(reader);
    const auto source = std::string_view(self._text).substr(self._cellStart, self._offset - self._cellStart);
    const std::string written = Strings::TrimStart(source, " \t\r\n");
    self._cellStart = std::min(self._offset + 1, self._text.size());
    if (written.starts_with('"'))
        self._cells.emplace_back(std::string_view(static_cast<const char*>(cell), size));
    else
        self._cells.push_back(written.empty() ? OptionalText() : OptionalText(written));
}

void CsvReader::OnRowEnd(int, void* reader)
{
    static_cast<CsvReader*>(reader)->_rowComplete = true;
}

OptionalText CsvReader::Text(std::string_view header) const
{
    const int column = IndexOf(_headers, header);
    return column >= 0 && column < std::ssize(_cells) ? _cells.at(column) : OptionalText();
}

int CsvReader::Integer(std::string_view header) const
{
    const OptionalText cell = Text(header);
    if (cell.IsAbsentOrEmpty())
        return 0;
    if (const auto number = TryParseGroupedInt(*cell))
        return *number;
    throw FormatError("Line {}: \"{}\" in the column \"{}\" is not an integer", _line, cell, header);
}

std::string ToCsvLine(const std::vector<std::string>& cells)
{
    return Strings::Join(",", Mapped(cells, [](const std::string& cell) {
                             const bool plain =
                                 cell.find_first_of(",\"\r\n") == cell.npos && Strings::Trim(cell) == cell;
                             return plain ? cell : '"' + Strings::Replace(cell, "\"", "\"\"") + '"';
                         }));
}
