#include "databuild/importers/StylishStashImporters.h"

#include "runtime/text/Parse.h"

namespace Korrin::CSVImporters {

void StylishStashImporter::ImportRecord(const Record& record)
{
    const auto stash = New<StylishStash>();
    try {
        stash->Id = record.Int("Id");
        stash->NextId = record.Int("NextId");
        stash->DisplayName = record.Text("DisplayName");
        stash->StashEmptyImageName = record.Text("StashEmptyImageName");
        stash->StashHalfImageName = record.Text("StashHalfImageName");
        stash->StashFullImageName = record.Text("StashFullImageName");
        stash->Duration = record.Int("Duration");
        stash->GiftProductId = record.Int("GiftProductId");
        stash->MinGem = record.Int("MinGem");
        stash->MaxGem = record.Int("MaxGem");
        stash->EventSku = record.Text("EventSku");
        stash->Price = ParseFloat(record.Required("Price"));
    } catch (const Error& error) {
        _log.Error("StylishStash: {}", stash->Id);
        _log.Error("{}", error.what());
        return;
    }
    StylishStashList.push_back(stash);
}

void StylishStashConfigImporter::ImportRecord(const Record& record)
{
    const auto pair = New<StylishStashConfigJson>();
    try {
        pair->StylishStashConfigId = record.Int("StylishStashConfigId");
        pair->Key = record.Text("Key");
        pair->Value = record.Text("Value");
    } catch (const Error& error) {
        _log.Error("StylishStashConfig: {}", pair->StylishStashConfigId);
        _log.Error("{}", error.what());
        return;
    }
    StylishStashConfigList.push_back(pair);
}

}
