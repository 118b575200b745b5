#pragma once

#include "databuild/ImportedData.h"
#include "databuild/Record.h"

#include <map>

namespace Korrin::CSVImporters {

struct SheetRules;

/// Turns the marked lines of one sheet into rows of the current connection. An error that leaves an importer ends the
/// build; the log then still holds its place.
class CsvImporter {
public:
    CsvImporter(std::string csvFilePath, ImportedData& data, BuildLog& log)
        : _data(data), _log(log), _path(std::move(csvFilePath))
    {
    }
    virtual ~CsvImporter() = default;

    /// Answers the number of marked lines.
    int Import();
    /// The full path of the sheet.
    const std::string& CsvFilePath() const { return _path; }

protected:
    virtual bool IsMarked(const Record& record) const { return record.IsYes("Import"); }
    virtual void ImportRecord(const Record& record) = 0;
    /// Runs after the last line.
    virtual void Finish() {}

    int ForEachRecord(const std::function<void(const Record&)>& visit);
    /// The id of the event that the line names, or 0; `owner` and `id` say whose line it is.
    int QuestEventId(const Record& record, std::string_view owner, int id);
    /// The item behind a product or a look. One that was not imported gives 0, and an error that starts with `owner`
    /// and names the id as `written`, or as the number without it.
    int ItemIdOfProduct(int productId, const std::string& owner, std::optional<std::string_view> written = {});
    int ItemIdOfLook(int lookId, const std::string& owner, std::optional<std::string_view> written = {});
    /// A sprite that the line names should be one that the screens find: a warning at the line's cell otherwise. The
    /// name is stored as the sheet has it, and the screens show no icon for it.
    void CheckSprite(const Record& record, std::string_view header);

    ImportedData& _data;
    BuildLog& _log;

private:
    /// Whether the line has no more cells than the header has columns; a problem at the line otherwise.
    bool HasItsCells(const CsvReader& reader) const;
    /// Whether the line fills what the rules need, and has an id of its own; a problem at its cell otherwise.
    bool KeepsTheRules(const SheetRules& rules, const Record& record,
                       std::map<std::string, int, std::less<>>& lineOfId) const;
    /// The first marked line before the one being read whose cell of `header` holds `value`; 0 when there is none.
    int EarlierLine(const std::string& header, const std::string& value) const;

    std::string _path;
};

}
