#pragma once

#include "databuild/CsvImporter.h"

// The challenge sheets, but for their requirements.

namespace Korrin::CSVImporters {

class ContestImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

    /// Contests before number 20748 give their dates in the build machine's zone, the later ones in UTC.
    static int64_t Timestamp(int contestId, DateTime date);

private:
    void ImportRecord(const Record& record) override;
    void ReadSchedule(const Record& record, DB::Contest& contest);
    void ReadRewards(const Record& record, DB::Contest& contest);
    void ReadLevels(const Record& record, DB::Contest& contest);
    void ReadCast(const Record& record, DB::Contest& contest);
};

class ContestRewardItemTagImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
    bool IsMarked(const Record& record) const override;
    void SetupTagging(const Record& record, DB::Item& item);
};

}
