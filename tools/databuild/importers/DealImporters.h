#pragma once

#include "databuild/CsvImporter.h"
#include <set>

// What the store sells in bundles.

namespace Korrin::CSVImporters {

class ChicChoiceContentImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;

    std::set<int> _contentIds;
    std::string _duplicateReport;
};

class ChicChoiceImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class ChicChoiceTabImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

/// No step of the build: the game's data has no table of themes.
class ChicChoiceThemeImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class SpecialDealImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class SpecialDealContentImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

/// A set opens at the level of the first of its four deals, taking sets by order and deals by level.
class RewardDealSetImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;

    /// A marked line, kept until every line is known: the sets are made in the order of their order's text.
    struct SetLine {
        int Line = 0;
        std::string Id;
        std::string DisplayName;
        std::string Order;
    };
    std::vector<SetLine> _lines;
};

class RewardDealSetContentImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

}
