/*
 * Declares the importers for the boutique sheets, each a CsvImporter that supplies its own
 * ImportRecord for one line. The overrides are private, so they are reached through the base
 * class. FurnitureImporter alone keeps state of its own between lines and overrides Finish to use
 * it. It also relies on the furniture types that FurnitureTypeImporter has filed, so that one has
 * to run before it.
 */
#pragma once

#include "databuild/CsvImporter.h"

// The boutiques and what furnishes them.

namespace Korrin::CSVImporters {

class BoutiqueImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class ExpandBoutiqueImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class SlotImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class FurnitureTypeImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class ManufacturerImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

/// Writes each piece with its colours, and gives each furniture type the level of its first piece.
class FurnitureImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    void Finish() override;
    Ptr<DB::FurnitureType> TypeOf(const Record& record);
    void CreateFurnitureColor(const Record& record, int variant, const DB::Furniture& furniture, int metaCategoryId);

    // The lowest UnlockLevel met so far, by FurnitureTypeId, whatever the order of the lines.
    // ImportRecord fills it and Finish reads it; a type without pieces has no entry.
    std::map<int, int> _minUnlockLevelOfType;
};

class FloorTileImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class WallpaperImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class MannequinSettingImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

}
