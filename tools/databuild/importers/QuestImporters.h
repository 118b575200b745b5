#pragma once

#include "databuild/CsvImporter.h"
#include <set>

// Quests and their tasks. Prerequisites may name later rows, so both sheets are read twice.

namespace Korrin::CSVImporters {

class QuestEventImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class TaskImporter : public CsvImporter {
public:
    /// A re-import takes the tasks of the lookup that the sheet names again, and saves them over the stored ones.
    TaskImporter(std::string csvFilePath, ImportedData& data, BuildLog& log, bool isReimport = false);

    bool IsReimport = false;

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;

    std::set<int> _refusedLines;
    /// On a re-import, the tasks of the lookup by their id as text.
    std::map<std::string, Ptr<DB::Task>> _tempTaskIdList;
};

class TaskMetaImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;

    int _count = 0;
};

class QuestImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

    /// The id of the imported character of that name; 0, and a line in the log, for none.
    int GetCharacterId(const std::string& characterName) const;

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;
    void LinkUnlock(const DB::Quest& quest);
    void LinkTasks(const Record& record, const DB::Quest& quest);
    void LinkPrerequisites(const Record& record);
    int GetSlideshowId(const OptionalText& code);

    std::map<std::string, int> _questIds;
    std::vector<std::string> _missingSlideshows;
};

}
