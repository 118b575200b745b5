#pragma once

#include "databuild/CsvImporter.h"
#include "features/seasonpass/GrowthFundService.h"
#include "features/seasonpass/StylishStashService.h"

namespace Korrin::CSVImporters {

/// The stash sheets become the stash's own records, for its files. A line that does not convert is left out, and
/// the log names it.
class StylishStashImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<StylishStash>> StylishStashList;
    std::vector<Ptr<StylishStash>> ImportWithReturn() { return Import(), StylishStashList; }

protected:
    void ImportRecord(const Record& record) override;
};

class StylishStashConfigImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<StylishStashConfigJson>> StylishStashConfigList;
    std::vector<Ptr<StylishStashConfigJson>> ImportWithReturn() { return Import(), StylishStashConfigList; }

protected:
    void ImportRecord(const Record& record) override;
};

/// The growth fund's sheets become its own records, for its files. A line that does not convert is left out, and
/// the log names it by its tier and level.
class GrowthFundTierImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<GrowthFundTierData>> GrowthFundTierList;
    std::vector<Ptr<GrowthFundTierData>> ImportWithReturn() { return Import(), GrowthFundTierList; }

protected:
    void ImportRecord(const Record& record) override;
};

class GrowthFundRewardImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<GrowthFundRewardData>> GrowthFundRewardList;
    std::vector<Ptr<GrowthFundRewardData>> ImportWithReturn() { return Import(), GrowthFundRewardList; }

protected:
    void ImportRecord(const Record& record) override;
};

}
