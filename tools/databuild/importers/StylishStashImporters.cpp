/*
 * Turns the rows of the stash and growth fund sheets into records collected in each importer's
 * public list. Every ImportRecord works alike: it fills a new record cell by cell inside a try,
 * and appends it only after the last cell has converted. An error is logged with the row's key and
 * ends that row alone, so the rows after it can still be imported.
 */
#include "databuild/importers/StylishStashImporters.h"

#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

void StylishStashImporter::ImportRecord(const Record& record)
{
    const auto stash = New<StylishStash>();
    try {
        // The Id is read first because the log line in the catch names the row by it. If this very
        // cell fails, the log shows whatever the new record held before.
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
        stash->Price = record.Float("Price");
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

void GrowthFundTierImporter::ImportRecord(const Record& record)
{
    const auto tier = New<GrowthFundTierData>();
    try {
        tier->TierLevel = record.Int("TierLevel");
        // Case does not matter: "true", "True" and "TRUE" all mean free. Any other text, such as
        // "1" or "yes", counts as not free and raises no error.
        tier->isFree = Strings::ToUpper(record.Required("isFree")) == "TRUE";
        tier->Price = record.Float("Price");
        tier->SKU = record.Text("SKU");
    } catch (const Error& error) {
        _log.Error("GrowthFundTier: {}", tier->TierLevel);
        _log.Exception(error);
        return;
    }
    GrowthFundTierList.push_back(tier);
}

void GrowthFundRewardImporter::ImportRecord(const Record& record)
{
    const auto reward = New<GrowthFundRewardData>();
    try {
        // Both levels are read before the other cells, since together they identify the row in the
        // log when a later cell fails.
        reward->TierLevel = record.Int("TierLevel");
        reward->UnlockLevel = record.Int("UnlockLevel");
        // The text is kept so that the error can quote the sheet's own word, which the converted
        // value no longer holds.
        const std::string kind = record.Text("RewardType");
        // The kinds of reward have no "None": a reward must give something.
        reward->RewardType = SeasonPass::RewardTypeOf(kind);
        if (reward->RewardType == SeasonPass::RewardType::None)
            throw FormatError("No reward kind is named \"{}\"", kind);
        reward->RewardTypeId = record.Int("RewardTypeId");
        reward->RewardAmount = record.Int("RewardAmount");
    } catch (const Error& error) {
        _log.Error("GrowthFundReward: Tier level: {} Unlock Level: {}", reward->TierLevel, reward->UnlockLevel);
        _log.Exception(error);
        return;
    }
    GrowthFundRewardList.push_back(reward);
}

}
