#pragma once

#include "databuild/CsvImporter.h"
#include "databuild/importers/RequirementNames.h"

namespace Korrin::CSVImporters {

/// Reads a challenge sheet after ContestImporter: writes the requirements of the contests that started within the
/// last 50 days or are yet to start, and then refreshes the end and the texts of every contest on the sheet.
class ContestRequirementImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

    /// The text without the marks of a cell's notes: each character that is neither a word's, a space nor common
    /// punctuation, with the colons after it. The import itself keeps the texts as they stand.
    static std::string RemovePrecent(std::string_view text);
    /// Writes one line's requirements whatever its switch and its dates, for a designer who tries a line out. A name
    /// that is not found throws before anything is written.
    void ImportTestRequirement(const Record& record);

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;
    void Update(const Record& record);

    RequirementNames _names{_data};
};

}
