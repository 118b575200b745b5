/*
 * Reads the endless treasure's three sheets into lists of records, one list to an importer, and
 * stores nothing in the database. A line is read into a new record; an Error raised on the way is
 * logged with the record's id, and the return that follows keeps a half-read record out of the
 * list. The lists are not emptied here, so a second import with the same importer adds to what is
 * there.
 */
#include "databuild/importers/EndlessTreasureImporters.h"

namespace Taliko::EndlessTreasureEvent {

void EndlessTreasureConfigImporter::ImportRecord(const Korrin::CSVImporters::Record& record)
{
    const auto setting = New<EndlessTreasureConfig>();
    try {
        record.ReadFormulas({{"EndlessTreasureConfigId", setting->EndlessTreasureConfigId},
                             {"Key", setting->Key},
                             {"Value", setting->Value}});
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
        record.ReadFormulas({{"EndlessTreasureId", treasure->EndlessTreasureId},
                             {"TreasureName", treasure->TreasureName},
                             {"Description", treasure->Description},
                             {"StartTime", treasure->StartTime},
                             {"EndTime", treasure->EndTime}});
        treasure->RepeatDays = record.PlainInt("RepeatDays").value_or(0);
        // A treasure that runs 7 days passes with RepeatDays 8 and is refused with 7; 0 skips the
        // comparison. The times must have been read by now. The Error is thrown inside the try, so
        // the line is logged and left out like one that does not convert.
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
        // The treasure's id is kept as read and not looked up among the treasures.
        record.ReadFormulas({{"EndlessTreasureContentId", content->EndlessTreasureContentId},
                             {"EndlessTreasureId", content->EndlessTreasureId},
                             {"Level", content->Level},
                             {"Order", content->Order},
                             {"SKU", content->SKU},
                             {"RewardTypeId", content->RewardTypeId},
                             {"Value", content->Value},
                             {"Amount", content->Amount}});
    } catch (const Error& error) {
        _log.Error("EndlessTreasureContent: {}", content->EndlessTreasureContentId);
        _log.Error("{}", error.what());
        return;
    }
    EndlessTreasureContentList.push_back(content);
}

}
