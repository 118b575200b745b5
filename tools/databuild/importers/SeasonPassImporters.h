#pragma once

#include "databuild/CsvImporter.h"
#include "features/seasonpass/SeasonTaskData.h"

#include <map>

namespace Korrin::CSVImporters {

/// The season pass's sheets become its own records, for its files, rather than rows of the game data.
class SeasonPassImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<SeasonPass::SeasonsData>> dataList;
    std::vector<Ptr<SeasonPass::SeasonsData>> ImportWithReturn() { return Import(), dataList; }

protected:
    void ImportRecord(const Record& record) override;
};

/// Rows of a name and a value. Every name of the record must be there, once.
class SeasonPassConfigImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    Ptr<SeasonPass::SeasonPassConfig> config = New<SeasonPass::SeasonPassConfig>();
    /// Each import reads its names afresh and fills the same record again.
    int Import();
    Ptr<SeasonPass::SeasonPassConfig> ImportWithReturn() { return Import(), config; }

protected:
    void ImportRecord(const Record& record) override;
    void Finish() override;

private:
    std::map<std::string, int> _values;
};

class SeasonPassLevelImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<SeasonPass::SeasonLevelData>> dataList;
    std::vector<Ptr<SeasonPass::SeasonLevelData>> ImportWithReturn() { return Import(), dataList; }

protected:
    void ImportRecord(const Record& record) override;
};

class SeasonPassRewardImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<SeasonPass::SeasonRewardData>> dataList;
    std::vector<Ptr<SeasonPass::SeasonRewardData>> ImportWithReturn() { return Import(), dataList; }

protected:
    void ImportRecord(const Record& record) override;
};

/// A sheet of daily tasks or one of ongoing ones: the caller says which. Every task is of normal difficulty.
class SeasonPassTaskImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;
    std::vector<Ptr<SeasonPass::SeasonTaskData>> dataList;
    int Import() { return Import(false); }
    int Import(bool isDaily);
    std::vector<Ptr<SeasonPass::SeasonTaskData>> ImportWithReturn(bool isDaily) { return Import(isDaily), dataList; }

protected:
    void ImportRecord(const Record& record) override;

private:
    bool _isDaily = false;
};

}
