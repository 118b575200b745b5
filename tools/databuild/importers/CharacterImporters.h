#pragma once

#include "databuild/CsvImporter.h"

// People, what they wear and what they say.

namespace Korrin::CSVImporters {

class CharacterImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

    /// Marks the shoppers whom a quest brings. Call it when the quests have been imported.
    static void InsertQuestID(const ImportedData& data);

private:
    void ImportRecord(const Record& record) override;
};

class CharacterOutfitImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class CustomerNameImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class OccasionsImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class SlideBGImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

/// The dialog sheet: the rows of one tag are the steps of one dialog.
class SlideshowImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    int SlideshowIdOf(const std::string& tag);
    Ptr<DB::Slide> NewSlide(const Record& record, const char* type, int subOrder);
};

}
