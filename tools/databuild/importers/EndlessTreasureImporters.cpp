#include "databuild/importers/EndlessTreasureImporters.h"

namespace Taliko::EndlessTreasureEvent {

void EndlessTreasureConfigImporter::ImportRecord(const Korrin::CSVImporters::Record& record)
{
    const auto setting = New<EndlessTreasureConfig>();
    try {
        setting->EndlessTreasureConfigId = record.Int("EndlessTreasureConfigId");
        setting->Key = record.Text("Key");
        setting->Value = record.Text("Value");
    } catch (const Error& error) {
        _log.Error("EndlessTreasureConfig: {}", setting->EndlessTreasureConfigId);
        _log.Error("{}", error.what());
        return;
    }
    EndlessTreasureConfigList.push_back(setting);
}

void EndlessTreasureImporter::ImportRecord(const Korrin::CSVImporters::Record& record)
{
    const auto treasure = New<EndlessTreasure>();
    try {
        treasure->EndlessTreasureId = record.Int("EndlessTreasureId");
        treasure->TreasureName = record.Text("TreasureName");
        treasure->Description = record.Text("Description");
        treasure->StartTime = record.Date("StartTime");
        treasure->EndTime = record.Date("EndTime");
        treasure->RepeatDays = record.PlainInt("RepeatDays").value_or(0);
        if (treasure->RepeatDays < 0 || (treasure->RepeatDays > 0 && treasure->EndTime - treasure->StartTime >=
                                                                         TimeSpan::FromDays(treasure->RepeatDays)))
            throw Error("RepeatDays must be 0, or more days than the treasure runs");
    } catch (const Error& error) {
        _log.Error("EndlessTreasure: {}", treasure->EndlessTreasureId);
        _log.Error("{}", error.what());
        return;
    }
    EndlessTreasureList.push_back(treasure);
}

void EndlessTreasureContentImporter::ImportRecord(const Korrin::CSVImporters::Record& record)
{
    const auto content = New<EndlessTreasureContent>();
    try {
        content->EndlessTreasureContentId = record.Int("EndlessTreasureContentId");
        content->EndlessTreasureId = record.Int("EndlessTreasureId");
        content->Level = record.Int("Level");
        content->Order = record.Int("Order");
        content->SKU = record.Text("SKU");
        content->RewardTypeId = record.Int("RewardTypeId");
        content->Value = record.Int("Value");
        content->Amount = record.Int("Amount");
    } catch (const Error& error) {
        _log.Error("EndlessTreasureContent: {}", content->EndlessTreasureContentId);
        _log.Error("{}", error.what());
        return;
    }
    EndlessTreasureContentList.push_back(content);
}

}
