/*
 * Reads one sheet line by line and hands the marked lines that keep its shape and rules to the
 * importer's ImportRecord, while the log's Reading follows along so that a message can name its
 * place. A line that breaks the shape or the rules is logged as a problem and left out, and
 * reading goes on; an exception from ImportRecord ends the sheet, with Reading left at the line.
 * The remaining methods look up ids that a line names and answer 0 for one that is missing.
 * Looking back at earlier lines is done by reading the sheet afresh, since the main reader only
 * moves forward.
 */
#include "databuild/CsvImporter.h"

#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "databuild/SheetRules.h"
#include "databuild/SpriteNames.h"
#include "foundation/sqlite/SQLiteException.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

int CsvImporter::Import()
{
    // An exception from a record passes straight through here, so Finish sees only a sheet that
    // was read to its end.
    const int count = ForEachRecord([this](const Record& record) { ImportRecord(record); });
    Finish();
    return count;
}

int CsvImporter::ForEachRecord(const std::function<void(const Record&)>& visit)
{
    Log::Info("Reading Path {}", _path);
    _log.Reading = {_path};
    CsvReader reader(File::ReadAllText(_path));
    const Record record(reader, _log);
    const SheetRules* rules = SheetRules::Of(_path);
    std::map<std::string, int, std::less<>> lineOfId;
    int count = 0;
    while (reader.Next()) {
        _log.Reading.Line = reader.Line();
        // An unmarked line skips the rules too, so its id does not count as taken: of two lines
        // with id 7, one marked and one not, the marked one passes.
        if (IsMarked(record)) {
            // A line that breaks the sheet's rules is left out, and the build fails at its end.
            if (!HasItsCells(reader) || (rules && !KeepsTheRules(*rules, record, lineOfId))) {
                _log.Reading.Column.clear();
                continue;
            }
            try {
                visit(record);
            } catch (const SQLite::SQLiteException& error) {
                // The database knows its own names only: the sheet's column is found by its likeness.
                constexpr std::string_view unique = "UNIQUE constraint failed: ";
                const std::string message = error.Message();
                const size_t at = message.find(unique);
                if (at == message.npos)
                    throw;
                // From "UNIQUE constraint failed: product.product_id" the key is
                // "product.product_id" and the column "product_id". For a constraint over several
                // columns, the last one is taken.
                const std::string key = message.substr(at + unique.size());
                const std::string column = key.substr(key.rfind('.') + 1);
                _log.Reading.Column = record.HeaderLike(column);
                const std::string value = Strings::Trim(record.Text(_log.Reading.Column));
                const int earlier = _log.Reading.Column.empty() ? 0 : EarlierLine(_log.Reading.Column, value);
                if (earlier == 0)
                    throw FormatError("this line repeats the {} of an earlier line, and each line must have its own",
                                      column);
                throw FormatError("this line repeats the {} {} of line {}, and each line must have its own", column,
                                  value, earlier);
            }
            ++count;
        }
    }
    // A misspelt header would read as empty cells: the build judges the headers once every pass over the sheet
    // is done. A sheet with no marked line has read nothing to judge by.
    _log.Reading = {_path};
    if (count > 0)
        _log.NoteColumns(_path, reader.Headers(), record.AskedColumns());
    _log.Reading = {};
    return count;
}

namespace {

enum class CellKind { Empty, Whole, Decimal, Text };

bool IsWholeNumber(const OptionalText& cell)
{
    const std::string text = Strings::Trim(cell.OrEmpty());
    // The test for empty is needed because all_of is true of no characters. A sign is no digit, so
    // "-2" is not whole here.
    return !text.empty() && std::ranges::all_of(text, [](char digit) { return std::isdigit(digit) != 0; });
}

CellKind KindOf(const OptionalText& cell)
{
    const std::string text = Strings::Trim(cell.OrEmpty());
    if (text.empty())
        return CellKind::Empty;
    if (IsWholeNumber(cell))
        return CellKind::Whole;
    return TryParseFloat(text) ? CellKind::Decimal : CellKind::Text;
}

}

bool CsvImporter::HasItsCells(const CsvReader& reader) const
{
    const std::vector<OptionalText>& cells = reader.Cells();
    const size_t columns = reader.Headers().size();
    // A shorter line passes, since missing cells at its end move no other cell out of its column.
    if (cells.size() <= columns)
        return true;
    // A comma inside a cell that is not quoted splits it, and every cell after it moves one column on. The likeliest
    // is a number with a decimal comma, "2,5": of the pairs of whole numbers side by side, the one that, taken as one
    // decimal, gives the line the kinds of cells (empty, whole, decimal, text) that the other lines have in each
    // column.
    std::vector<std::map<CellKind, int>> kinds(columns);
    // Only lines with exactly as many cells as the header may vote, which keeps this line and
    // others split like it out of the count.
    for (CsvReader sheet(File::ReadAllText(_path)); sheet.Next();)
        if (sheet.Cells().size() == columns)
            for (size_t column = 0; column < columns; ++column)
                ++kinds.at(column)[KindOf(sheet.Cells().at(column))];
    const auto usual = [&](size_t column) {
        return std::ranges::max_element(kinds.at(column), {}, [](const auto& kind) { return kind.second; })->first;
    };
    std::optional<size_t> split;
    int bestFit = -1;
    for (size_t cell = 0; cell + 1 < cells.size() && cell < columns; ++cell) {
        if (!IsWholeNumber(cells.at(cell)) || !IsWholeNumber(cells.at(cell + 1)))
            continue;
        int fit = 0;
        for (size_t column = 0; column < columns && !kinds.at(column).empty(); ++column) {
            const CellKind kind = column < cell    ? KindOf(cells.at(column))
                                  : column == cell ? CellKind::Decimal
                                                   : KindOf(cells.at(column + 1));
            fit += kind == usual(column) ? 1 : 0;
        }
        // Strictly greater, so the leftmost pair wins a tie. Starting from -1 lets a pair that
        // fits nothing still be named.
        if (fit > bestFit)
            std::tie(split, bestFit) = std::tuple(cell, fit);
    }
    if (!split) {
        _log.Reading.Column.clear();
        _log.Error("this line has {} cells where the header line has {} columns: a cell that holds a comma must be "
                   "quoted",
                   cells.size(), columns);
        return false;
    }
    _log.Reading.Column = reader.Headers().at(*split);
    _log.Error("this line has {} cells where the header line has {} columns: if \"{},{}\" is one number, write "
               "its decimal point \".\", and quote a cell of text that holds a comma",
               cells.size(), columns, Strings::Trim(*cells.at(*split)), Strings::Trim(*cells.at(*split + 1)));
    return false;
}

bool CsvImporter::KeepsTheRules(const SheetRules& rules, const Record& record,
                                std::map<std::string, int, std::less<>>& lineOfId) const
{
    // A column that the sheet lacks is a mistake of its header, which the build names once every pass is done.
    if (!record.HasColumn(rules.Id))
        return true;
    const std::string id = Strings::Trim(record.Text(rules.Id));
    if (id.empty()) {
        _log.Error("the cell is empty, and the game needs it");
        return false;
    }
    // The first line with an id keeps its entry, so a third repeat is also reported against the
    // first. Ids are compared as trimmed text: "7" and "07" are two ids.
    if (const auto [earlier, isNew] = lineOfId.try_emplace(id, record.Line()); !isNew) {
        _log.Error("this line repeats the {} {} of line {}, and each line must have its own", rules.Id, id,
                   earlier->second);
        return false;
    }
    return true;
}

int CsvImporter::EarlierLine(const std::string& header, const std::string& value) const
{
    CsvReader reader(File::ReadAllText(_path));
    const Record record(reader, _log);
    // The second record writes to the same log, so the place of the line being imported is kept
    // here and put back before the caller reports it.
    const BuildLog::Place was = _log.Reading;
    int earlier = 0;
    while (earlier == 0 && reader.Next() && reader.Line() < was.Line)
        if (IsMarked(record) && Strings::Trim(record.Text(header)) == value)
            earlier = reader.Line();
    _log.Reading = was;
    return earlier;
}

int CsvImporter::QuestEventId(const Record& record, std::string_view owner, int id)
{
    const std::string name = Strings::Trim(record.Text("QuestEvent"));
    // An empty cell gives 0 silently, as a line need not name an event. A name that is not found
    // also gives 0, but counts as a problem.
    const int eventId = name.empty() ? 0 : _data.QuestEvents.ValueOr(name);
    if (!name.empty() && eventId == 0)
        _log.Exception("{} id {}, questEventName: {} not Found, Please double check!", owner, id, name);
    return eventId;
}

void CsvImporter::CheckSprite(const Record& record, std::string_view header)
{
    const std::string name = Strings::Trim(record.Text(header));
    const SpriteNames* sprites = SpriteNames::Beside(_path);
    // Without a list of sprites there is nothing to check against, so no name is warned about.
    if (name.empty() || name == "none" || !sprites || sprites->Knows(name))
        return;
    _log.Reading.Column = header;
    _log.Warning("the sprite \"{}\" is neither named in ui/sprites.xml nor a picture of ui/sprites", name);
    _log.Reading.Column.clear();
}

int CsvImporter::ItemIdOfProduct(int productId, const std::string& owner, std::optional<std::string_view> written)
{
    if (const auto product = _data.Products.ValueOr(productId))
        return product->ItemId;
    // The error counts as a problem, so the build fails in the end, while the 0 lets the import go
    // on and find further mistakes.
    _log.Error("{} ProductId:{} not found", owner, written ? std::string(*written) : std::to_string(productId));
    return 0;
}

int CsvImporter::ItemIdOfLook(int lookId, const std::string& owner, std::optional<std::string_view> written)
{
    if (const auto look = _data.YouCustomizations.ValueOr(lookId))
        return look->ItemId;
    _log.Error("{} LookId:{} not found", owner, written ? std::string(*written) : std::to_string(lookId));
    return 0;
}

}
