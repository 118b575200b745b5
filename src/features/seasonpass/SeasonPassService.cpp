/*
 * Loads, changes and stores the player's record of one season under a key made from its id and
 * run. Init comes first: it sets both parts of the key and fills UserData, which the changing
 * methods then use directly. Each store writes the whole record as JSON, to the open save or else
 * to the preferences.
 */
#include "features/seasonpass/SeasonPassService.h"

#include "foundation/preferences/Preferences.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/formats/TypedJson.h"

#include <fmt/format.h>

namespace SeasonPass {

namespace {

/// The save keeps the record, so that a claim and its payout are one write; before the save is open, the preferences
/// do, as an older game kept it there.
Ptr<UserDataService> Save()
{
    const auto player = UserDataService::Instance();
    return player && player->HasSave() ? player : nullptr;
}

}

// Season 7 gives "Season_7" for its own dates and "Season_7_2" for run 2, so each run has a record
// of its own.
std::string SeasonPassService::PreferenceKey() const
{
    if (Occurrence == 0)
        return fmt::format("Season_{}", SeasonId);
    return fmt::format("Season_{}_{}", SeasonId, Occurrence);
}

void SeasonPassService::Init(int seasonId, int64_t occurrence)
{
    SeasonId = seasonId;
    Occurrence = occurrence;
    const auto preferences = Vessa::IO::Preferences::Instance();
    const std::string key = PreferenceKey();
    // Qualified, because inside the class a plain Save() would name the method that stores the
    // record.
    const auto save = SeasonPass::Save();
    const std::string text = save          ? save->GetSavedSetting(key, key)
                             : preferences ? preferences->FindString(key).OrEmpty()
                                           : "";
    UserData = text.empty() ? New<SeasonPass::UserData>() : TypedJson::Deserialize<Ptr<SeasonPass::UserData>>(text);
}

void SeasonPassService::Save()
{
    if (!UserData)
        return;
    if (const auto save = SeasonPass::Save())
        save->SetSavedSetting(PreferenceKey(), PreferenceKey(), TypedJson::Serialize(UserData));
    else if (const auto preferences = Vessa::IO::Preferences::Instance())
        preferences->SetString(PreferenceKey(), TypedJson::Serialize(UserData));
}

int SeasonPassService::AddSeasonPoints(int points)
{
    UserData->seasonPoints += points;
    Save();
    return UserData->seasonPoints;
}

void SeasonPassService::SetSeasonAsPremium(bool premium)
{
    UserData->isSeasonPremium = premium;
    Save();
}

// Progress 0 keeps an entry; only a negative one erases it. With `save` false the change stays in
// memory, so a caller can make several and store them once.
void SeasonPassService::SaveSeasonTask(int taskId, int progress, bool save)
{
    auto& tasks = UserData->UserTaskDataDic;
    if (progress >= 0) {
        auto entry = tasks.ValueOr(taskId);
        if (!entry) {
            entry = New<UserTaskData>();
            entry->TaskId = taskId;
            tasks.insert_or_assign(taskId, entry);
        }
        entry->Current = progress;
    } else {
        tasks.erase(taskId);
    }
    if (save)
        Save();
}

void SeasonPassService::UpdateSeasonTaskProductId(int taskId, int productId, bool save)
{
    if (const auto entry = UserData->UserTaskDataDic.ValueOr(taskId))
        entry->ProductId = productId;
    else
        Log::Warning("no task exist");
    // Runs even when the task had no entry.
    if (save)
        Save();
}

// Clears both places, since the record may lie in either. UserData is untouched, so a later Save
// would store it again.
void SeasonPassService::ClearUserData()
{
    if (const auto save = SeasonPass::Save())
        save->SetSavedSetting(PreferenceKey(), PreferenceKey(), "");
    if (const auto preferences = Vessa::IO::Preferences::Instance())
        preferences->DeleteKey(PreferenceKey());
}

// The id is not needed, as the whole record is written.
void SeasonPassService::AddSeasonRewardClaimed(int)
{
    Save();
}

}
