#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "databuild/CsvImporter.h"

namespace Vessa::Skarn::Localization {

/// A treasure's name and description in the game's first language, from the localisation sheet.
class EndlessTreasure : public Vessa::Data::ActiveRecord<EndlessTreasure> {
public:
    static const SQLite::TableMapping& Schema();

    int EndlessTreasureId = 0;
    std::string Name;
    std::string Description;
};

/// Reads the treasures' localisation sheet, whose other languages it reads and sets aside. The build runs none: a
/// developer gives it the sheet. A line that does not convert is left out, and the log names it.
class EndlessTreasureImporter : public Korrin::CSVImporters::CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<EndlessTreasure>> EndlessTreasureList;
    std::vector<Ptr<EndlessTreasure>> ImportWithReturn() { return Import(), EndlessTreasureList; }

protected:
    void ImportRecord(const Korrin::CSVImporters::Record& record) override;
};

}
