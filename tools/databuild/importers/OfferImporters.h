/*
 * Declares six sheet importers that add no state or public functions of their own: each takes its
 * constructors from CsvImporter and overrides one private hook, ImportRecord. Since the override
 * is private, a record reaches it by way of the base class's virtual call, and code holding one of
 * these types cannot feed it a line directly.
 */
#pragma once

#include "databuild/CsvImporter.h"

// Boosters, video offers and mystery boxes.

namespace Korrin::CSVImporters {

class BoosterImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class AdsOfferTypeImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class AdsOfferContentImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class MysteryBoxRewardTypeImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class MysterySetImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class MysterySetContentImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

}
