/*
 * Each importer here handles the rows of one sheet through its own ImportRecord, which is private
 * because the base class drives the import and calls it for the rows.
 */
#pragma once

#include "databuild/CsvImporter.h"

// The small sheets by which the catalogue is sorted.

namespace Korrin::CSVImporters {

class ColorTagImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class FeatureTagImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class MetaCategoryImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

// Needs the names that MetaCategoryImporter leaves in the shared data, so it has to run after it.
class CategoryImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class BrandImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

    // A plain copy of three cells, independent of the database record. Classification is read only
    // for this list; ImportRecord does not store it.
    struct ContestBrand {
        int BrandId;
        std::string DisplayName;
        std::string Classification;
    };

    /// Reads the sheet for the contest tool, and writes nothing.
    std::vector<ContestBrand> GetList();

private:
    void ImportRecord(const Record& record) override;
};

}
