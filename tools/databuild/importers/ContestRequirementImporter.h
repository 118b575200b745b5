#pragma once

#include "databuild/CsvImporter.h"
#include "databuild/importers/RequirementNames.h"

namespace Korrin::CSVImporters {

/// Reads a challenge sheet after ContestImporter: writes the requirements of the contests that started within the
/// last 50 days or are yet to start, and then refreshes the end and the texts of every contest on the sheet.
class ContestRequirementImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;
    void Update(const Record& record);

    RequirementNames _names{_data};
};

}
