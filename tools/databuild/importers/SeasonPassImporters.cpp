/*
 * Reads the season pass sheets into the objects that the importers fill. Seasons, levels, rewards
 * and tasks become one object per row, appended to dataList only after its cells have been read
 * and checked, so a refused row is not left there. The configuration works differently: its rows
 * are gathered as pairs of name and value, and Finish copies them into fixed fields once the sheet
 * has been read.
 */
#include "databuild/importers/SeasonPassImporters.h"

#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

/// A whole number that must be there.
int Strict(const Record& record, std::string_view header)
{
    return ParseInt(record.Required(header));
}

/// 0 for an empty cell, else a whole number.
int ZeroOrStrict(const Record& record, std::string_view header)
{
    // Only an empty cell stands for 0; other text has to parse as a number.
    const std::string text = record.Text(header);
    return text.empty() ? 0 : ParseInt(text);
}

DateTime StrictDate(const Record& record, std::string_view header)
{
    return DateTime::Parse(record.Required(header));
}

}

void SeasonPassImporter::ImportRecord(const Record& record)
{
    const auto season = New<SeasonPass::SeasonsData>();
    season->seasonID = Strict(record, "SeasonPassId");
    season->seasonName = record.Text("SeasonName");
    season->startTime = StrictDate(record, "StartTime");
    season->endTime = StrictDate(record, "EndTime");
    season->price = record.Text("Price");
    season->SKU = record.Text("SKU");
    season->BoutiqueId = Strict(record, "BoutiqueId");
    season->ThemeColorHSVHex = record.Text("ThemeColorHSVHex");
    season->ThemeColorDarkHex = record.Text("ThemeColorDarkHex");
    season->TextColorDarkHex = record.Text("TextColorDarkHex");
    season->RepeatDays = ZeroOrStrict(record, "RepeatDays");
    // A repeating season must be over before it starts again. For a season of exactly 30 days,
    // RepeatDays of 30 is refused and 31 is accepted; 0 skips the comparison.
    if (season->RepeatDays < 0 ||
        (season->RepeatDays > 0 && season->endTime - season->startTime >= TimeSpan::FromDays(season->RepeatDays)))
        throw Error("RepeatDays must be 0, or more days than the season runs");
    dataList.push_back(season);
}

int SeasonPassConfigImporter::Import()
{
    // Names left from an earlier run would make the same lines look like duplicates in
    // ImportRecord.
    _values.clear();
    return CsvImporter::Import();
}

void SeasonPassConfigImporter::ImportRecord(const Record& record)
{
    const std::string name = record.Required("ConfigName");
    // Names are not compared with the known fields here, so an unknown one is kept and then
    // ignored by Finish.
    if (!_values.emplace(name, Strict(record, "ConfigValue")).second)
        throw KeyError("The configuration names {} twice", name);
}

void SeasonPassConfigImporter::Finish()
{
    // The left side is the name as the sheet writes it, which can differ from the field's
    // spelling. A new setting needs a pair here and a line in the sheet.
    const std::pair<const char*, int SeasonPass::SeasonPassConfig::*> fields[] = {
        {"DailyTaskPerDay", &SeasonPass::SeasonPassConfig::dailyTaskPerDay},
        {"DailyTaskDuration", &SeasonPass::SeasonPassConfig::dailyTaskDuration},
        {"MaxOnGoingTaskCount", &SeasonPass::SeasonPassConfig::maxOnGoingTaskCount},
        {"OnGoingTaskMinimumCount", &SeasonPass::SeasonPassConfig::ongoingTaskMinimumCount},
        {"OnGoingTaskRefillCount", &SeasonPass::SeasonPassConfig::ongoingTaskRefilCount},
        {"TaskAutoRefillMinute", &SeasonPass::SeasonPassConfig::taskAutoRefillMinute},
    };
    // There are no defaults: each listed name must have its line, even for a value of 0. Fields
    // are set in this order, so those ahead of a missing name have already been changed when the
    // error is thrown. The config pointer must be set before this runs.
    for (const auto& [name, field] : fields) {
        const auto value = _values.find(name);
        if (value == _values.end())
            throw KeyError("{}: the configuration has no line named {}", CsvFilePath(), name);
        (*config).*field = value->second;
    }
}

// Both cells are required, so a level that needs no points has to say 0.
void SeasonPassLevelImporter::ImportRecord(const Record& record)
{
    const auto level = New<SeasonPass::SeasonLevelData>();
    level->levelID = Strict(record, "SeasonPassLevelId");
    level->XPRequire = Strict(record, "XPRequire");
    dataList.push_back(level);
}

void SeasonPassRewardImporter::ImportRecord(const Record& record)
{
    const auto reward = New<SeasonPass::SeasonRewardData>();
    reward->rewardID = Strict(record, "SeasonPassRewardId");
    reward->levelID = Strict(record, "SeasonPassLevelId");
    reward->seasonID = Strict(record, "SeasonPassId");
    // Both "y" and "Y" mean premium and other text means free, but the cell may not be left empty.
    reward->isPremium = Strings::ToUpper(record.Required("IsPremium")) == "Y";
    const std::string kind = record.Text("RewardType");
    reward->rewardType = SeasonPass::RewardTypeOf(kind);
    // None stands for an unrecognised kind, and stopping here keeps such a reward out of the list.
    if (reward->rewardType == SeasonPass::RewardType::None)
        throw FormatError("No reward kind is named \"{}\"", kind);
    // The product may be left empty and becomes 0, while the amount and the gems below must be
    // written out.
    reward->productID = ZeroOrStrict(record, "ProductId");
    reward->rewardAmount = Strict(record, "RewardAmount");
    reward->skipLevelGems = Strict(record, "SkipLevelGems");
    dataList.push_back(reward);
}

int SeasonPassTaskImporter::Import(bool isDaily)
{
    // The flag has to be set before the base import starts, because ImportRecord stamps it on each
    // task of the run. The rows themselves do not say whether they are daily.
    _isDaily = isDaily;
    return CsvImporter::Import();
}

void SeasonPassTaskImporter::ImportRecord(const Record& record)
{
    const auto task = New<SeasonPass::SeasonTaskData>();
    task->SeasonPassTaskId = Strict(record, "SeasonPassTaskId");
    // The difficulty does not come from the sheet; each task gets the same one.
    task->taskDifficulty = SeasonPass::TaskDifficulty::Normal;
    task->isDailyTask = _isDaily;
    task->XP = Strict(record, "XP");
    task->TaskType = record.Text("Type");
    task->VariableC = record.Int("VariableC");
    task->VariableD = record.Int("VariableD");
    task->VariableX = record.Int("VariableX");
    // This cell may hold a number or a word, so it is kept in both forms: "25" gives the text and
    // 25, "Red" gives the text and 0.
    task->VariableYString = record.Text("VariableY");
    task->VariableY = TryParseInt(task->VariableYString).value_or(0);
    task->VariableS = record.Text("VariableS");
    task->VariableN = record.Int("VariableN");
    task->VariableZ = record.Int("VariableZ");
    task->TaskCode = record.Text("TaskCode");
    task->TaskDescription = record.Text("TaskDescription");
    task->Req1 = ZeroOrStrict(record, "Req1");
    task->Req2 = ZeroOrStrict(record, "Req2");
    dataList.push_back(task);
}

}
