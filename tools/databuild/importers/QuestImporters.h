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
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;

    std::set<int> _refusedLines;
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
