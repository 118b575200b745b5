/*
 * Joins a quest's definition with the player's row and answers questions about both. The new and
 * progress marks are stored in the preferences under one key per quest, and kept in optional
 * members after the first read or write. Pins are stored in the user config as comma-separated
 * lists of ids, one list per colour. Most getters give 0, false or an empty string without a
 * definition; the state checks read the player's row directly and need it to be there.
 */
#include "features/quests/QoxaQuest.h"

#include "data/boutique/Boutique.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/quests/Quest.h"
#include "data/user/UserQuest.h"
#include "features/quests/QoxaTask.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

namespace Korrin::Services {

namespace {

std::string Key(std::string_view prefix, int questId)
{
    return std::string(prefix) + std::to_string(questId);
}

// Tells a stored false from no answer at all: without preferences or without the key the result is
// nullopt, which the callers here turn into false.
std::optional<bool> ReadFlag(const std::string& key)
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    return preferences && preferences->HasKey(key) ? std::optional(preferences->GetBool(key)) : std::nullopt;
}

// Saves at once. Without preferences nothing is stored, though the calling setter still keeps the
// value in its member.
void WriteFlag(const std::string& key, bool value)
{
    if (const auto preferences = Vessa::IO::Preferences::Instance()) {
        preferences->SetBool(key, value);
        preferences->Save();
    }
}

bool IsPinned(const char* listKey, int questId)
{
    const std::string list = UserConfigService::Instance()->GetString(listKey);
    // Whole entries are compared, so quest 12 is not taken for pinned when the list holds only
    // "112,".
    return Contains(Strings::Split(list, ','), std::to_string(questId));
}

/// Adds the id once more when pinned, and takes out every entry that is the id when not; other entries that merely
/// contain the id's digits stay as they are.
void SetPinned(const char* listKey, int questId, bool pinned)
{
    const auto config = UserConfigService::Instance();
    const std::string id = std::to_string(questId);
    std::string list = config->GetString(listKey);
    if (pinned) {
        // Each entry carries its own trailing comma, so pinning 12 onto "7," gives "7,12," and the
        // next entry can simply be appended.
        list += id + ",";
    } else {
        std::string kept;
        for (const std::string& entry : Strings::Split(list, ',')) {
            // The trailing comma can yield an empty piece, which is dropped so that no stray
            // commas build up. Taking 12 out of "7,12,112," leaves "7,112,".
            if (!entry.empty() && entry != id)
                kept += entry + ",";
        }
        list = kept;
    }
    config->SetString(listKey, list);
    config->Save();
}

}

QoxaQuest::QoxaQuest(Ptr<DB::UserQuest> userQuest, Ptr<DB::Quest> quest, std::vector<Ptr<QoxaTask>> tasks)
    : QuestInfo(std::move(quest)), UserQuest(std::move(userQuest)), TaskList(std::move(tasks))
{
}

int QoxaQuest::QuestId() const
{
    return QuestInfo ? QuestInfo->QuestId : 0;
}

std::string QoxaQuest::Code() const
{
    return QuestInfo->Code;
}

std::string QoxaQuest::Title() const
{
    return QuestInfo ? QuestInfo->Title : std::string();
}

int QoxaQuest::OpenDialogId() const
{
    return QuestInfo ? QuestInfo->OpenDialogId : 0;
}

int QoxaQuest::CloseDialogId() const
{
    return QuestInfo ? QuestInfo->CloseDialogId : 0;
}

int QoxaQuest::RewardXp() const
{
    if (!QuestInfo)
        return 0;
    const auto player = UserDataService::Instance();
    const auto vip = player->CurrentVIPLevelConfig();
    // A player without a VIP row is treated as VIP level 0.
    return player->getVipQuestXP(vip ? vip->VipLevel : 0, QuestInfo->RewardXp);
}

std::string QoxaQuest::BoutiqueName() const
{
    // Ids of 0 and below mean that the quest is tied to no boutique, so no lookup is made.
    if (!QuestInfo || QuestInfo->BoutiqueId <= 0)
        return {};
    const auto boutique = UserDataService::Instance()->GetBoutique(QuestInfo->BoutiqueId);
    return boutique ? boutique->BoutiqueName : std::string();
}

bool QoxaQuest::HaveUnlockReward() const
{
    return QuestInfo && QuestInfo->UnlockType != "none";
}

bool QoxaQuest::HasUnlockKind(std::string_view kind) const
{
    return QuestInfo && QuestInfo->UnlockType == kind;
}

bool QoxaQuest::HaveShopperAction() const
{
    return QuestInfo && QuestInfo->ShopperAction > 0;
}

int QoxaQuest::OwnerCharacterId() const
{
    return QuestInfo ? QuestInfo->QuestOwnerId : 0;
}

bool QoxaQuest::IsTimed() const
{
    return QuestInfo && (QuestInfo->IsTimeLimitQuest() || QuestInfo->IsDurationQuest() || QuestInfo->IsQuestEvent());
}

bool QoxaQuest::IsFinished() const
{
    return UserQuest->State.Get() == DB::UserQuest::Finished;
}

bool QoxaQuest::IsRewarded() const
{
    return UserQuest->State.Get() == DB::UserQuest::Rewarded;
}

bool QoxaQuest::IsOutdated() const
{
    return UserQuest->State.Get() == DB::UserQuest::Outdated;
}

int QoxaQuest::GetFinishedTask() const
{
    return static_cast<int>(std::ranges::count_if(TaskList, [](const auto& task) { return task->IsTaskFinish(); }));
}

bool QoxaQuest::IsNew() const
{
    // The preferences are read once per object; after that the member answers, and the setter
    // keeps it in step with what is stored.
    if (!_isNew)
        _isNew = ReadFlag(Key("is_new_quest_", QuestId())).value_or(false);
    return *_isNew;
}

void QoxaQuest::SetIsNew(bool isNew)
{
    _isNew = isNew;
    WriteFlag(Key("is_new_quest_", QuestId()), isNew);
}

bool QoxaQuest::IsProgress() const
{
    if (!_isProgress)
        _isProgress = ReadFlag(Key("is_progress_quest_", QuestId())).value_or(false);
    return *_isProgress;
}

void QoxaQuest::SetIsProgress(bool isProgress)
{
    _isProgress = isProgress;
    WriteFlag(Key("is_progress_quest_", QuestId()), isProgress);
}

void QoxaQuest::RemoveCache()
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    if (!preferences)
        return;
    // Deletes what is stored for this quest. The marks already read into this object keep their
    // values.
    for (const char* prefix : {"is_new_quest_", "is_progress_quest_", "last_update_time_quest_"})
        preferences->DeleteKey(Key(prefix, QuestId()));
    preferences->Save();
}

bool QoxaQuest::IsPinnedYellow() const
{
    return IsPinned(UserConfigKey::PinnedYellowQuestList, QuestId());
}

void QoxaQuest::SetIsPinnedYellow(bool isPinned)
{
    SetPinned(UserConfigKey::PinnedYellowQuestList, QuestId(), isPinned);
}

bool QoxaQuest::IsPinnedGreen() const
{
    return IsPinned(UserConfigKey::PinnedGreenQuestList, QuestId());
}

void QoxaQuest::SetIsPinnedGreen(bool isPinned)
{
    SetPinned(UserConfigKey::PinnedGreenQuestList, QuestId(), isPinned);
}

void QoxaQuest::RemovePin()
{
    SetIsPinnedYellow(false);
    SetIsPinnedGreen(false);
}

void QoxaQuest::UpdateLastUpdateGameTime()
{
    UserQuest->UpdateLastUpdateGameTime();
}

DateTime QoxaQuest::LastUpdateGameTime()
{
    const DateTime now = Clock::UtcNow();
    // A stamp can lie ahead of now when the clock has been set back; it is renewed before it is
    // used for sorting.
    if (UserQuest->LastUpdateGameTime.Get() > now)
        UserQuest->UpdateLastUpdateGameTime();
    // The minimum date stands for no stamp. A quest with a new or progress mark is stamped as just
    // updated, and any other gets the old date below.
    if (UserQuest->LastUpdateGameTime.Get() == DateTime::MinValue()) {
        if (IsNew() || IsProgress()) {
            UserQuest->UpdateLastUpdateGameTime();
        } else {
            // One second past the minimum still sorts as older than any real update, yet no longer
            // equals the minimum, so this branch is not taken again for the quest.
            UserQuest->LastUpdateGameTime = DateTime::MinValue().AddSeconds(1);
            UserQuest->Save();
        }
    }
    return UserQuest->LastUpdateGameTime.Get();
}

DateTime QoxaQuest::SortOrder()
{
    // For an untimed quest, asking for the order can change and save the player's row, through the
    // mending of its stamp.
    return IsTimed() ? UserQuest->EndTime.Get() : LastUpdateGameTime();
}

}
