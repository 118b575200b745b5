#pragma once

#include "databuild/CsvImporter.h"
#include "features/events/EndlessTreasure.h"

namespace Taliko::EndlessTreasureEvent {

/// The endless treasure's sheets become the records of its three files; nothing goes into the game data. A line that
/// does not convert is left out, and the log names it with what of its id was read.
class EndlessTreasureConfigImporter : public Korrin::CSVImporters::CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<EndlessTreasureConfig>> EndlessTreasureConfigList;
    std::vector<Ptr<EndlessTreasureConfig>> ImportWithReturn() { return Import(), EndlessTreasureConfigList; }

protected:
    void ImportRecord(const Korrin::CSVImporters::Record& record) override;
};

class EndlessTreasureImporter : public Korrin::CSVImporters::CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<EndlessTreasure>> EndlessTreasureList;
    std::vector<Ptr<EndlessTreasure>> ImportWithReturn() { return Import(), EndlessTreasureList; }

protected:
    void ImportRecord(const Korrin::CSVImporters::Record& record) override;
};

class EndlessTreasureContentImporter : public Korrin::CSVImporters::CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<EndlessTreasureContent>> EndlessTreasureContentList;
    std::vector<Ptr<EndlessTreasureContent>> ImportWithReturn() { return Import(), EndlessTreasureContentList; }

protected:
    void ImportRecord(const Korrin::CSVImporters::Record& record) override;
};

}
