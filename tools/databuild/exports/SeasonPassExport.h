#pragma once

#include "databuild/BuildLog.h"

#include <functional>
#include <string>

namespace Korrin::CSVImporters {

/// Writes the season pass's five files, read from its sheets, into the cloud files that the back end serves, under
/// the version that the remote switches name. Without the season sheets, or without a version, it writes nothing.
class SeasonPassExport {
public:
    static constexpr auto SeasonSheet = "Qoxa Season - Seasons.csv";
    static constexpr auto ConfigSheet = "Qoxa Season - Rules.csv";
    static constexpr auto LevelSheet = "Qoxa Season - Levels.csv";
    static constexpr auto RewardSheet = "Qoxa Season - Rewards.csv";
    static constexpr auto DailyTaskSheet = "Qoxa Season - Daily Tasks.csv";
    static constexpr auto OngoingTaskSheet = "Qoxa Season - Ongoing Tasks.csv";

    SeasonPassExport(std::string sheetFolder, BuildLog& log) : _sheetFolder(std::move(sheetFolder)), _log(log) {}

    /// `filesFolder` holds the cloud files; the version is that of "seasonpass_version". Tells `imported` each sheet's
    /// file name and number of marked lines.
    bool Write(const std::string& filesFolder, int version,
               const std::function<void(const std::string&, int)>& imported = {});

private:
    std::string _sheetFolder;
    BuildLog& _log;
};

/// Writes the stylish stash's two files, read from its sheets, under the version of "gem_stash_version".
class StylishStashExport {
public:
    static constexpr auto StashSheet = "Qoxa Stash - Stashes.csv";
    static constexpr auto ConfigSheet = "Qoxa Stash - Earnings.csv";
    static constexpr auto FundTierSheet = "Qoxa Fund - Tiers.csv";
    static constexpr auto FundRewardSheet = "Qoxa Fund - Track Rewards.csv";

    StylishStashExport(std::string sheetFolder, BuildLog& log) : _sheetFolder(std::move(sheetFolder)), _log(log) {}

    bool Write(const std::string& filesFolder, int version,
               const std::function<void(const std::string&, int)>& imported = {});

    /// The growth fund's two files, under the version of "growth_fund_version".
    bool WriteGrowthFund(const std::string& filesFolder, int version,
                         const std::function<void(const std::string&, int)>& imported = {});

private:
    std::string _sheetFolder;
    BuildLog& _log;
};

/// Writes the endless treasure's three files, read from its sheets, under the version of "EndlessTreasure_VERSION",
/// each a compact JSON array in sheet order.
class EndlessTreasureExport {
public:
    static constexpr auto ConfigSheet = "Qoxa Balancing - EndlessTreasureConfig.csv";
    static constexpr auto TreasureSheet = "Qoxa Balancing - EndlessTreasure.csv";
    static constexpr auto ContentSheet = "Qoxa Balancing - EndlessTreasureContent.csv";

    EndlessTreasureExport(std::string sheetFolder, BuildLog& log) : _sheetFolder(std::move(sheetFolder)), _log(log) {}

    /// The three files of that version, and, under `codeFolder` when one is given, the class of the settings' keys
    /// made afresh from the sheet, "Project/EndlessTreasure/EndlessTreasureConfigTag.h".
    bool CreateJsons(const std::string& filesFolder, int version,
                     const std::function<void(const std::string&, int)>& imported = {},
                     const std::string& codeFolder = {});
    static constexpr auto TagFolder = "/Project/EndlessTreasure/";
    static constexpr auto TagClass = "EndlessTreasureConfigTag";

private:
    std::string _sheetFolder;
    BuildLog& _log;
};

}
