#include "databuild/CsvImporter.h"

#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "databuild/SpriteNames.h"
#include "foundation/sqlite/SQLiteException.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

int CsvImporter::Import()
{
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
    int count = 0;
    while (reader.Next()) {
        _log.Reading.Line = reader.Line();
        if (IsMarked(record)) {
            try {
                visit(record);
            } catch (const SQLite::SQLiteException& error) {
                // The database knows its own names only: the sheet's column is found by its likeness.
                constexpr std::string_view unique = "UNIQUE constraint failed: ";
                const std::string message = error.Message();
                const size_t at = message.find(unique);
                if (at == message.npos)
                    throw;
                const std::string key = message.substr(at + unique.size());
                _log.Reading.Column = record.HeaderLike(key.substr(key.rfind('.') + 1));
                throw FormatError("this line repeats the {} of an earlier line, and each line must have its own",
                                  key.substr(key.rfind('.') + 1));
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

int CsvImporter::QuestEventId(const Record& record, std::string_view owner, int id)
{
    const std::string name = Strings::Trim(record.Text("QuestEvent"));
    const int eventId = name.empty() ? 0 : _data.QuestEvents.ValueOr(name);
    if (!name.empty() && eventId == 0)
        _log.Exception("{} id {}, questEventName: {} not Found, Please double check!", owner, id, name);
    return eventId;
}

void CsvImporter::CheckSprite(const Record& record, std::string_view header)
{
    const std::string name = Strings::Trim(record.Text(header));
    const SpriteNames* sprites = SpriteNames::Beside(_path);
    if (name.empty() || name == "none" || !sprites || sprites->Knows(name))
        return;
    _log.Reading.Column = header;
    _log.LostLink("the sprite \"{}\" is neither named in ui/sprites.xml nor a picture of ui/sprites", name);
    _log.Reading.Column.clear();
}

int CsvImporter::ItemIdOfProduct(int productId, const std::string& owner)
{
    if (const auto product = _data.Products.ValueOr(productId))
        return product->ItemId;
    _log.Error("{} ProductId:{} not found", owner, productId);
    return 0;
}

int CsvImporter::ItemIdOfLook(int lookId, const std::string& owner)
{
    if (const auto look = _data.YouCustomizations.ValueOr(lookId))
        return look->ItemId;
    _log.Error("{} LookId:{} not found", owner, lookId);
    return 0;
}

}
