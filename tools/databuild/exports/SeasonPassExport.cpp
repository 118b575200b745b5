/*
 * Reads the sheets of several game features and writes their records as JSON into a folder of the
 * given version under the files folder. Each function first checks for its main sheet and returns
 * true when it is absent, so a feature without a sheet counts as done. The rest runs inside the
 * log's Guard, whose result is returned. An importer must run before its list is written, because
 * Import fills that list.
 */
#include "databuild/exports/SeasonPassExport.h"

#include "databuild/importers/EndlessTreasureImporters.h"
#include "databuild/importers/SeasonPassImporters.h"
#include "databuild/importers/StylishStashImporters.h"
#include "devtools/codegen/CodeGenerator.h"
#include "features/seasonpass/SeasonPassController.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <fmt/format.h>

namespace Korrin::CSVImporters {

namespace {

/// The records as their file has them, a text that the sheet left empty written as null.
template <class Records> std::string WithEmptyAsNull(const Records& records, std::initializer_list<const char*> texts)
{
    // The change is made on the JSON tree, so the records themselves keep their empty texts for
    // later use.
    Json tree = TypedJson::ToTree(records);
    for (Json& record : tree.Items()) {
        for (const char* member : texts) {
            // A member that is missing or is not text is left alone, and so is an empty text that
            // the caller did not name. A Description of "" becomes null, while one of "x" stays.
            if (Json* text = record.Find(member); text && text->IsText() && text->ToString().empty())
                *text = Json();
        }
    }
    return tree.Serialize();
}

}

bool SeasonPassExport::Write(const std::string& filesFolder, int version,
                             const std::function<void(const std::string&, int)>& imported)
{
    const auto sheet = [this](const char* name) { return Path::Join(_sheetFolder, name); };
    // A version below 1 also means there is nothing to write. Only the season sheet is tested
    // here; the other sheets are expected to come with it.
    if (version < 1 || !File::Exists(sheet(SeasonSheet)))
        return true;
    return _log.Guard([&] {
        // The importers ask for an ImportedData, but what is written below comes from their own
        // lists.
        ImportedData unused;
        // The folder name comes from the game's own controller, so the files land where that
        // controller names them.
        const std::string folder = Path::Join(filesFolder, SeasonPass::SeasonPassController::FolderOf(version));
        Directory::Create(folder);
        const auto write = [&](const char* name, const auto& records) {
            File::WriteAllText(Path::Join(folder, name), TypedJson::Serialize(records, Json::Layout::Indented));
        };
        const auto read = [&](const char* name, auto&& importer, auto&&... arguments) {
            // The importer runs before the callback is tested, so the sheet is read even when
            // nobody asks for the count.
            const int count = importer.Import(arguments...);
            if (imported)
                imported(name, count);
        };
        SeasonPassImporter seasons(sheet(SeasonSheet), unused, _log);
        read(SeasonSheet, seasons);
        // Each file is written before the next sheet is read, so an exception from a later sheet
        // leaves the earlier files already replaced.
        write(SeasonPass::SeasonsData::JsonName, seasons.dataList);
        SeasonPassConfigImporter config(sheet(ConfigSheet), unused, _log);
        read(ConfigSheet, config);
        write(SeasonPass::SeasonPassConfig::JsonName, config.config);
        SeasonPassLevelImporter levels(sheet(LevelSheet), unused, _log);
        read(LevelSheet, levels);
        write(SeasonPass::SeasonLevelData::JsonName, levels.dataList);
        SeasonPassRewardImporter rewards(sheet(RewardSheet), unused, _log);
        read(RewardSheet, rewards);
        write(SeasonPass::SeasonRewardData::JsonName, rewards.dataList);
        SeasonPassTaskImporter daily(sheet(DailyTaskSheet), unused, _log);
        // The flag tells the importer which of the two task sheets it reads: true for the daily
        // tasks, false for the ongoing ones.
        read(DailyTaskSheet, daily, true);
        SeasonPassTaskImporter ongoing(sheet(OngoingTaskSheet), unused, _log);
        read(OngoingTaskSheet, ongoing, false);
        // Both kinds go into one file, with the daily tasks first. The list is a copy, so the
        // importer's own list stays as it was read.
        auto tasks = daily.dataList;
        tasks.insert(tasks.end(), ongoing.dataList.begin(), ongoing.dataList.end());
        write(SeasonPass::SeasonTaskData::JsonName, tasks);
    });
}

bool StylishStashExport::Write(const std::string& filesFolder, int version,
                               const std::function<void(const std::string&, int)>& imported)
{
    const auto sheet = [this](const char* name) { return Path::Join(_sheetFolder, name); };
    if (version < 1 || !File::Exists(sheet(StashSheet)))
        return true;
    return _log.Guard([&] {
        ImportedData unused;
        const std::string folder = Path::Join(filesFolder, fmt::format("GemStash/{}/", version));
        Directory::Create(folder);
        // Both sheets are imported before either file is written, so an exception from the config
        // sheet leaves the old files untouched. Keep this order when adding a sheet.
        StylishStashImporter stashes(sheet(StashSheet), unused, _log);
        const int stashCount = stashes.Import();
        StylishStashConfigImporter config(sheet(ConfigSheet), unused, _log);
        const int configCount = config.Import();
        // The counts are told only after both imports have come through, and before the files are
        // written.
        if (imported) {
            imported(StashSheet, stashCount);
            imported(ConfigSheet, configCount);
        }
        File::WriteAllText(Path::Join(folder, StylishStash::JsonName),
                           TypedJson::Serialize(stashes.StylishStashList, Json::Layout::Indented));
        File::WriteAllText(Path::Join(folder, StylishStashConfigJson::JsonName),
                           TypedJson::Serialize(config.StylishStashConfigList, Json::Layout::Indented));
    });
}

bool StylishStashExport::WriteGrowthFund(const std::string& filesFolder, int version,
                                         const std::function<void(const std::string&, int)>& imported)
{
    const auto sheet = [this](const char* name) { return Path::Join(_sheetFolder, name); };
    // The reward sheet is not tested here, so it is expected wherever the tier sheet exists.
    if (version < 1 || !File::Exists(sheet(FundTierSheet)))
        return true;
    return _log.Guard([&] {
        ImportedData unused;
        const std::string folder = Path::Join(filesFolder, fmt::format("GrowthFund/{}/", version));
        Directory::Create(folder);
        // The rewards are read before the tiers are written, as with the stash, so that the two
        // files change together. Version 3 writes both into GrowthFund/3/.
        GrowthFundTierImporter tiers(sheet(FundTierSheet), unused, _log);
        const int tierCount = tiers.Import();
        GrowthFundRewardImporter rewards(sheet(FundRewardSheet), unused, _log);
        const int rewardCount = rewards.Import();
        if (imported) {
            imported(FundTierSheet, tierCount);
            imported(FundRewardSheet, rewardCount);
        }
        File::WriteAllText(Path::Join(folder, GrowthFundTierData::JsonName),
                           TypedJson::Serialize(tiers.GrowthFundTierList, Json::Layout::Indented));
        File::WriteAllText(Path::Join(folder, GrowthFundRewardData::JsonName),
                           TypedJson::Serialize(rewards.GrowthFundRewardList, Json::Layout::Indented));
    });
}

bool EndlessTreasureExport::CreateJsons(const std::string& filesFolder, int version,
                                        const std::function<void(const std::string&, int)>& imported,
                                        const std::string& codeFolder)
{
    using namespace Taliko::EndlessTreasureEvent;
    const auto sheet = [this](const char* name) { return Path::Join(_sheetFolder, name); };
    // Only the sheet decides here: the version is not tested and just names the folder.
    if (!File::Exists(sheet(TreasureSheet)))
        return true;
    return _log.Guard([&] {
        ImportedData unused;
        const std::string folder = Path::Join(filesFolder, fmt::format("EndlessTreasure/{}/", version));
        Directory::Create(folder);
        const auto write = [&](const char* name, const auto& records, std::initializer_list<const char*> texts) {
            // Unlike the other exports, this one passes its records through WithEmptyAsNull, so
            // each call must name the text members that may be null.
            File::WriteAllText(Path::Join(folder, name), WithEmptyAsNull(records, texts));
        };
        const auto read = [&](const char* name, auto& importer) {
            const int count = importer.Import();
            if (imported)
                imported(name, count);
        };
        EndlessTreasureConfigImporter config(sheet(ConfigSheet), unused, _log);
        read(ConfigSheet, config);
        // The nulls exist only in the written file, so the keys collected below are still the
        // texts that were read.
        write(EndlessTreasureConfig::JsonName, config.EndlessTreasureConfigList, {"Key", "Value"});
        // Without a code folder only the JSON files are made. With one, the config keys also
        // become a generated header, so this step needs the config sheet to be read first.
        if (!codeFolder.empty()) {
            std::vector<std::string> keys;
            for (const auto& setting : config.EndlessTreasureConfigList)
                keys.push_back(setting->Key);
            // The two parts are joined as they are, with no separator added, so one of them has to
            // bring it.
            const std::string tags = codeFolder + TagFolder;
            Directory::Create(tags);
            File::WriteAllText(Path::Join(tags, fmt::format("{}.h", TagClass)),
                               Taliko::CodeGenerator::CodeGenerator::TaggingClass(TagClass, keys));
        }
        EndlessTreasureImporter treasures(sheet(TreasureSheet), unused, _log);
        read(TreasureSheet, treasures);
        write(EndlessTreasure::JsonName, treasures.EndlessTreasureList, {"TreasureName", "Description"});
        EndlessTreasureContentImporter contents(sheet(ContentSheet), unused, _log);
        read(ContentSheet, contents);
        write(EndlessTreasureContent::JsonName, contents.EndlessTreasureContentList, {"SKU"});
    });
}

}
