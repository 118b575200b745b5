#pragma once

#include "databuild/BuildLog.h"
#include "databuild/ImportedData.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Stopwatch.h"

#include <map>

namespace Korrin::CSVImporters {

/// Makes the game's static database and the servers' SQL scripts from a folder of sheets.
class GameDataBuild {
public:
    explicit GameDataBuild(std::string sheetFolder) : _sheetFolder(std::move(sheetFolder)) {}

    /// Told each sheet's file name and number of marked lines.
    std::function<void(const std::string&, int)> SheetImported;

    /// Everything: the database, the exports and the back end's files appear only when no step had a problem, and
    /// until then the earlier ones stay as they were. Tells whether they did.
    bool Run(const std::string& databasePath, const std::string& exportFolder);

    // The steps of Run. Each logs its failure and answers false, and none looks at ProblemCount.

    /// Imports every sheet in one transaction, adding to whatever the file holds, and writes the two update scripts.
    bool CreateAppDb(const std::string& path, const std::string& exportFolder);
    bool GeneratingContestToolSql(const std::string& path, const std::string& exportFolder);
    bool ExportProductTime(const std::string& path, const std::string& exportFolder);

    /// How many errors and lost links have been logged.
    int ProblemCount() const { return _log.ProblemCount(); }

    /// Stopwatches by tag, in real time. Starting one that exists starts it from zero again; logging or ending one
    /// that was never started writes nothing. An ended one stays in the table.
    void StartProfile(const std::string& tag);
    void LogProfile(const std::string& tag, const std::string& checkPointName) const;
    void EndProfile(const std::string& tag);

private:
    /// Run's work once the references hold, with the database made at `draft`, beside its place, and renamed there.
    bool BuildBeside(const std::string& draft, const std::string& databasePath, const std::string& exportFolder);
    /// The remote switches of every timed feature, as the back end serves them; answers them.
    static constexpr auto RemoteConfigSheet = "Qoxa Remote - Config.csv";
    Json WriteRemoteConfig(const std::string& path) const;
    /// The blocks of settings that the back end hands out with the content's version, such as the social switch.
    static constexpr auto ServerSettingsSheet = "Qoxa Remote - Settings.csv";
    void WriteServerSettings(const std::string& path) const;
    /// The apps of the family and the cross-promotion quests that the back end offers, a list of rows each.
    static constexpr auto CrossPromoAppsSheet = "Qoxa Remote - CrossPromoApps.csv";
    static constexpr auto CrossPromoQuestsSheet = "Qoxa Remote - CrossPromoQuests.csv";
    void WriteCrossPromo(const std::string& path) const;
    /// The polls that the back end hands out, one object a row.
    static constexpr auto PollsSheet = "Qoxa Remote - Polls.csv";
    void WritePolls(const std::string& path) const;
    /// What the back end serves beside the database: the switches, the season, stash and treasure files, the
    /// settings, the cross-promotion and the polls, under `server`.
    /// The back end's files; what is made for the game's code goes into the exports.
    void WriteServerFiles(const std::string& server, const std::string& exports);
    /// The rows of a sheet as objects of their filled cells, but for the notes; none when the sheet is missing.
    std::optional<Json> SheetRows(const char* name) const;

    void ImportSheets(ImportedData& data);

    std::string _sheetFolder;
    BuildLog _log;
    std::map<std::string, Stopwatch> _stopwatches;
};

}
