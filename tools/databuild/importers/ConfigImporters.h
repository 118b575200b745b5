/*
 * Declares one importer per configuration sheet, all of the same shape. They take their
 * constructors from CsvImporter and override just ImportRecord, which handles a single line; it is
 * private, so lines reach it through the base class.
 */
#pragma once

#include "databuild/CsvImporter.h"

// Levels, price ladders and settings.

namespace Korrin::CSVImporters {

// Holds no state of its own, so a line cannot affect the next one through it.
class LevelConfigImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class VIPLevelConfigImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class RushSlotImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class QuickSellImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class OutfitSlotImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class GeneralConfigImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

// Skips lines that name no country.
class CountryBundleLevelImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

// Tolerates unreadable numbers: they are logged as warnings and the achievement is still created.
class AchievementImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class EventNotificationImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

// Shares its whole import with GlobalGroupsImporter; a change to one sheet's handling reaches the
// other.
class StyleGroupsImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class GlobalGroupsImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

}
