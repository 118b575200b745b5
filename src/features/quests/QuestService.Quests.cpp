/*
 * Takes quests through their life: offered, added, finished, queued for their reward, paid and
 * removed. CheckCanAddNewQuest decides on the offer, and AddQuest posts the creation to the main
 * thread, where CreateQuest writes the rows and fills _quests. CheckQuestFinishAndAddNewQuest
 * finds what is complete, offers the quests that follow and queues a popup for each finished one.
 * _finishedQuestIds links finishing to paying: EnqueueReward fills it, DequeueFinishedQuest
 * empties it, and RewardQuest pays what came out. Memory and the save must agree throughout, so
 * state changes that belong together are wrapped in Atomically.
 */
#include "features/quests/QuestService.h"

#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestPrerequisite.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "data/user/UserQuest.h"
#include "data/user/UserTask.h"
#include "features/quests/EventController.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.Internal.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

namespace Korrin::Services {

using namespace QuestInternal;

namespace {

void LogTimeQuest(const DB::Quest& quest, const char* value)
{
    QoxaGoogleAnalyticsService::Instance()->LogEvent("TimeQuest", quest.Title, value);
}

/// Runs on the main thread after what is queued already, also when called there.
void Later(std::function<void()> step)
{
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(std::move(step));
}

void QueueRewardPopup()
{
    if (const auto game = GameController::Instance(); game && game->QueuePopupService)
        game->QueuePopupService->EnqueuePopupState(QueuePopupState::QuestReward);
}

bool CanGoPopupState()
{
    const auto game = GameController::Instance();
    return game && game->CanGoPopupState();
}

}

// Offering

bool QuestService::CheckCanAddNewQuest(int questId)
{
    static constexpr std::array ExpansionQuests{5405, 5406, 5407};
    // These quests are refused outright while the expansion feature is off.
    if (!GameController::ExpandBoutiqueFeature && Contains(ExpansionQuests, questId))
        return false;
    const auto quest = GetQuestRaw(questId);
    if (!quest)
        return false;
    const auto player = _player->UserData();
    const int vipLevel = _player->CurrentVipLevel();
    // Both ends of the VIP range are allowed: with a minimum of 1 and a maximum of 3, level 3
    // passes and level 4 does not.
    if (player->UserLevel < quest->RequiredLevel || vipLevel < quest->MinVipLevel || vipLevel > quest->MaxVipLevel)
        return false;
    if (quest->IsTimeTriggeredQuest() && !IsTriggerQuestReady(*quest))
        return false;
    const bool serverTimeReady = Vessa::GameTime::IsStartGameServerTimeReady();
    // A minimum of 0 with a maximum of 9999 means no limit on days since installation, and such a
    // quest does not need the server's time.
    if (quest->MinDays > 0 || quest->MaxDays < 9999) {
        if (!serverTimeReady) {
            Log::Info("Quest id: {2}\nServer: {0}\nProfile: {1}", serverTimeReady,
                      EnumName(DynamoDBService::ProfileStatus), questId);
            // The quest is held back only because the server's time is not known yet, not because
            // its window is missed. The flag is lowered by a later check that gets past this block
            // with the time ready.
            HasQuestToAddWaitingForServerTime = true;
            return false;
        }
        const auto installed = Vessa::IO::Preferences::Instance()->ApplicationPreferences().FirstInstalledDateTime();
        const DateTime now = Vessa::GameTime::StartGameServerTime().AddSeconds(Vessa::GameTime::Time());
        // An unknown installation date counts as now, and so as 0 days. Part days are cut off: 2.9
        // days count as 2, which still meets a maximum of 2 but not a minimum of 3.
        const int days = static_cast<int>((now - installed.value_or(now)).TotalDays());
        if (days < quest->MinDays || days > quest->MaxDays)
            return false;
    }
    if (serverTimeReady)
        HasQuestToAddWaitingForServerTime = false;
    const auto prerequisites = _questToPrereq.find(questId);
    if (prerequisites == _questToPrereq.end())
        return true;
    // Every prerequisite that is a quest must be completed, and one that the player has never been
    // given refuses the offer. Prerequisites of other types, and ids without a row, do not hold it
    // back.
    for (const int id : prerequisites->second) {
        const auto prerequisite = FindOr(_prereqs, id);
        if (!prerequisite || !prerequisite->IsTypeQuest())
            continue;
        const auto earlier = GetQuest(prerequisite->PreValue);
        if (!earlier || !earlier->IsCompleted())
            return false;
    }
    return true;
}

void QuestService::AddAvailableQuest(int level, int vipLevel)
{
    for (const auto& quest : _player->QuestDictionary().Values()) {
        // A cheap first pass over the whole catalogue, which spares most quests the full check
        // below.
        if (quest->RequiredLevel > level || quest->MinVipLevel > vipLevel || vipLevel > quest->MaxVipLevel)
            continue;
        // A quest in any state counts as present, so a finished, rewarded or outdated one is not
        // offered again. AddQuest only posts its work, so _quests does not change during the loop.
        if (!_quests.contains(quest->QuestId) && CheckCanAddNewQuest(quest->QuestId))
            AddQuest(quest->QuestId, false, false);
    }
}

void QuestService::OnUpgrade()
{
    AddAvailableQuest(_player->UserData()->UserLevel, _player->CurrentVipLevel());
}

void QuestService::LevelUp()
{
    const int level = _player->UserData()->UserLevel;
    AddAvailableQuest(level, _player->CurrentVipLevel());
    // The level alone unlocks only customers. A character with an UnlockQuestId is left out here,
    // as a quest is to bring that one.
    for (const auto& character : _player->CharacterList()) {
        const bool isCustomer = character->CharacterType == DB::CharacterType::Customer ||
                                character->CharacterType == DB::CharacterType::UniqueCustomer;
        if (character->SpawnLevel > level || !isCustomer || character->UnlockQuestId != 0 ||
            _player->HasUserUnlockCharacter(character->CharacterId))
            continue;
        _player->AddUserUnlockCharacter(character->CharacterId);
        // 2 is the state of a character who starts deactivated, 1 that of the others.
        _player->UpdateUnlockedCharacterState(character->CharacterId, character->StartDeactivated ? 2 : 1);
        _player->UpdateUnlockedCharacterBoutiqueId(character->CharacterId, character->BoutiqueId);
        _player->UpdateUnlockedCharacterStateEndDate(character->CharacterId, DateTime::MinValue());
    }
}

// Adding

void QuestService::AddQuest(int questId, bool forceOutdated, bool forceTimeTrigger)
{
    // The quest is not in _quests yet when AddQuest returns. Code that needs it there has to post
    // its own step afterwards, as ForceFinishQuest does.
    Later(Weak(this, [this, questId, forceOutdated, forceTimeTrigger] {
        AddQuestNow(questId, forceOutdated, forceTimeTrigger);
    }));
}

void QuestService::AddQuestNow(int questId, bool forceOutdated, bool forceTimeTrigger)
{
    // Tested when the step runs, because the same id may have been posted several times before the
    // first of them got its turn.
    if (_quests.contains(questId))
        return;
    // Players in group B of the daily quest test do not get daily quests.
    if (const auto game = GameController::Instance();
        game && game->DailyQuestIds().contains(questId) && game->IsDailyQuestABTest &&
        UserConfigService::Instance()->GetString(UserConfigKey::DailyQuestGroup) == "B") {
        Log::Warning("Dont unlock Daily Quest:{}", questId);
        return;
    }
    const auto quest = GetQuestRaw(questId);
    const auto taskIds = _questToTask.find(questId);
    const bool hasTasks = taskIds != _questToTask.end() && !taskIds->second.empty();
    // A quest without tasks could not be completed by play, so only a cheating player is given
    // one.
    if (!quest || (!hasTasks && !_player->UserData()->IsCheating))
        return;
    // Task rows and quest row go in together, so a failed commit does not leave tasks without
    // their quest.
    _player->Atomically([&] { CreateQuest(quest, forceOutdated, forceTimeTrigger); });
    StatisticsService::Instance()->LogNewQuestAvailable(questId);
    // CreateQuest may return without making a quest, so listeners are told only of one that is
    // really there.
    if (const auto added = GetQuest(questId))
        OnQuestAdded.Raise(added);
}

void QuestService::CreateQuest(const Ptr<DB::Quest>& quest, bool forceOutdated, bool forceTimeTrigger)
{
    const int questId = quest->QuestId;
    std::vector<Ptr<QoxaTask>> tasks;
    for (const int taskId : FindOr(_questToTask, questId)) {
        const auto taskRow = FindOr(_taskRows, taskId);
        if (!taskRow)
            continue;
        // A task already in play is shared as it stands, with its progress; the reset further down
        // is only for tasks that are not.
        if (const auto known = _tasks.ValueOr(taskId)) {
            tasks.push_back(known);
            continue;
        }
        // A row left from earlier is used again instead of inserting a second one for the same
        // task, but its state and count start over.
        auto userTask = _player->Table<DB::UserTask>().Where(&DB::UserTask::TaskId, taskId).FirstOrDefault();
        if (!userTask) {
            userTask = New<DB::UserTask>();
            userTask->TaskId = taskId;
            userTask->Insert();
        }
        userTask->State = DB::UserTask::Started;
        userTask->FulfillCount = 0;
        // May find the task complete already. It then still belongs to the quest, but is not
        // entered among the tasks that wait for progress.
        const bool complete = UpdateTaskBeforeCreate(*taskRow, *userTask);
        _player->UserTaskDictionary().insert_or_assign(taskId, userTask);
        auto task = New<QoxaTask>(taskRow, quest, userTask);
        tasks.push_back(task);
        if (!complete)
            AddQoxaTaskToDictionary(task);
        // Saved last, so that what UpdateTaskBeforeCreate did to the row is written too.
        userTask->Save();
    }
    // A triggered quest that is not ready stops here, with its task rows prepared but no quest
    // row. A later attempt finds those rows and starts them over.
    if (!forceTimeTrigger && quest->IsTimeTriggeredQuest() && !IsTriggerQuestReady(*quest))
        return;

    auto row = New<DB::UserQuest>();
    row->QuestId = questId;
    row->State = DB::UserQuest::NewQuest;
    row->EndTime = DateTime::MinValue();
    // The order of the branches matters. A time-limited quest that is already over is caught
    // first, so the last branch sees only one that is still open.
    if (quest->IsTimeLimitQuest() && IsTimeOutdated(quest->EndTime)) {
        row->State = DB::UserQuest::Outdated;
    } else if (quest->IsDurationQuest()) {
        LogTimeQuest(*quest, "TimeQuestStart");
        row->EndTime = WallClock() + quest->DurationTimeSpan();
    } else if (quest->IsQuestEvent()) {
        // A quest that joins a running event takes over its end time, so the event is not
        // prolonged by each new quest. If the event is over, the quest starts outdated as well.
        if (const auto current = GetOutdatedOrActiveQuestEventQuest(quest->QuestEventId)) {
            row->EndTime = current->UserQuest->EndTime.Get();
            if (current->IsOutdated())
                row->State = DB::UserQuest::Outdated;
            current->RemovePin();
        } else {
            // Expiry is tested on the wall clock, so the event must start from it too: the play clock lags it by the
            // time that this run was paused.
            row->EndTime = WallClock() + quest->QuestEventTimeSpan();
        }
    } else if (quest->IsTimeLimitQuest()) {
        LogTimeQuest(*quest, "TimeQuestStart");
        row->EndTime = quest->EndTime;
    }
    row->Insert();

    auto record = New<QoxaQuest>(row, quest, std::move(tasks));
    record->SetIsNew(true);
    record->UpdateLastUpdateGameTime();
    AddQuestEventToDictionary(record);
    // An outdated quest is still kept in _quests, which stops it from being offered again, but it
    // does not become active or light the indicator. forceOutdated lets it through to be finished
    // by force.
    if (record->IsOutdated() && !forceOutdated) {
        _quests.insert_or_assign(questId, record);
        LogTimeQuest(*quest, "TimeQuestOutdated");
        return;
    }
    ShowNewQuestIndicator = true;
    _questStateText = "new";
    ShowNewQuestIndicator.Notify();
    _activeQuestIds.push_back(questId);
    _quests.insert_or_assign(questId, record);
    // Holds the first quest added until the field is zero again; later ones do not replace it, and
    // the very first quest of the game is never recorded.
    if (questId != FirstQuestId && _newQuestId == 0)
        _newQuestId = questId;
    // Some tasks may have been complete from the start, so the quest can finish the moment it is
    // added.
    CheckQuestFinishAndAddNewQuest({questId}, false);
}

// Finishing

std::vector<int> QuestService::CheckQuestFinish(const std::vector<int>& questIds)
{
    std::vector<int> finished;
    for (const int id : questIds) {
        const auto quest = GetQuest(id);
        if (!quest)
            continue;
        // Completed quests, and those without tasks, skip the task test and are looked at only by
        // the second condition below.
        if (!quest->TaskList.empty() && !quest->IsCompleted()) {
            bool all = true;
            for (const auto& task : quest->TaskList) {
                // A task that needs 5 and has 5 is marked finished here. Text tasks are left out,
                // as their count does not decide them.
                if (task->TaskType() != DB::TaskCode::Text && task->GetFulFill() >= task->GetRequireCount())
                    _player->Atomically([&] {
                        task->UserTask->State = DB::UserTask::Finished;
                        task->UserTask->Save();
                    });
                if (!task->IsTaskFinish()) {
                    // The first unfinished task ends the loop, so tasks after it are not marked in
                    // this pass even when their counts are full.
                    all = false;
                    break;
                }
            }
            if (all) {
                if (quest->IsTimed())
                    LogTimeQuest(*quest->QuestInfo, "TimeQuestFinish");
                finished.push_back(SetQuestFinish(quest));
                continue;
            }
        }
        // Picks up a quest that was finished before this call and still waits for its reward. The
        // Contains test keeps an id that is already in the result from being queued here again.
        if (quest->IsFinished() && !Contains(finished, id))
            finished.push_back(SetQuestFinish(quest));
    }
    return finished;
}

int QuestService::SetQuestFinish(const Ptr<QoxaQuest>& quest)
{
    const int id = quest->QuestId();
    // A quest that finished in an earlier run comes here again until its reward is collected: it is queued and
    // announced again, but counted and reported only once.
    const bool changes = !quest->IsFinished();
    // Through a take-back: saved alone, a finishing that failed showed the quest done in play, with no reward to
    // collect, while the save held it open.
    _player->Atomically([&] {
        quest->UserQuest->State = DB::UserQuest::Finished;
        quest->UserQuest->Save();
    });
    // What follows happens only once the commit is in: if it throws, the reward is not queued and
    // nobody is told.
    quest->RemovePin();
    EnqueueReward(id);
    if (changes) {
        StatisticsService::Instance()->LogQuestCompleted(id);
        ++(*_player->UserStatLogger()).TotalUserFinishedQuests;
    }
    OnQuestCompleted.Raise(quest);
    return id;
}

void QuestService::EnqueueReward(int questId)
{
    // The quest stops being active as it enters the queue, so it is not in both lists.
    if (const auto active = std::ranges::find(_activeQuestIds, questId); active != _activeQuestIds.end())
        _activeQuestIds.erase(active);
    // Added at the back, so rewards are collected in the order in which quests finished.
    _finishedQuestIds.push_back(questId);
    if (CrossPromoFinishQuest)
        CrossPromoFinishQuest(questId);
}

void QuestService::CheckAddNewQuest(const std::vector<int>& finishedIds)
{
    std::vector<int> candidates;
    for (const int id : finishedIds) {
        // Two finished quests may lead to the same next one; it is then checked and added once.
        for (const int next : FindOr(_questTriggerPrereqQuest, id)) {
            if (!Contains(candidates, next))
                candidates.push_back(next);
        }
    }
    for (const int id : candidates) {
        if (CheckCanAddNewQuest(id))
            AddQuest(id, false, false);
    }
}

bool QuestService::CheckQuestFinishAndAddNewQuest(const std::vector<int>& questIds, bool goToPopupState)
{
    const std::vector<int> finished = CheckQuestFinish(questIds);
    if (finished.empty())
        return false;
    // Has to come after CheckQuestFinish, because the offer reads the earlier quest's state and
    // would refuse a follower whose prerequisite is not yet marked.
    CheckAddNewQuest(finished);
    // Each reward popup takes one id off the queue, so three finished quests need three popups.
    for (std::size_t i = 0; i < finished.size(); ++i)
        QueueRewardPopup();
    // True is returned only when something finished and the caller asked for the popup state. It
    // does not say that the state was entered, since the game may not allow that at the moment.
    if (!goToPopupState)
        return false;
    if (CanGoPopupState())
        StateService::Instance()->GoToPopupState();
    return true;
}

void QuestService::FinishTask(const Ptr<QoxaTask>& task)
{
    using enum DB::TaskCode;
    // A finished task leaves the list of its type when that type's handler is done with it; reaching a level, an
    // expansion, a vote, a snapshot, the random stockings and placings, and a type without a handler keep it listed.
    static constexpr std::array LaterLeavers{DressupTag,    StockProductTag, PlaceFurnitureTag,
                                             AssistShopper, OrderProduct,    TakePose};
    // The count is raised to what is required whatever it was, so the task also passes the tests
    // that compare the two.
    task->UserTask->FulfillCount = task->GetRequireCount();
    task->UserTask->State = DB::UserTask::Finished;
    task->UserTask->Save();
    std::vector<int> checkList;
    if (task->IsTaskFinish()) {
        checkList.push_back(task->TaskInfo->QuestId);
        const DB::TaskCode type = task->TaskType();
        // Relies on the order of the enum: each code from StockProductBrand to
        // BeatDailySalesRecord leaves its list here, so a code inserted between them does too.
        if ((type >= StockProductBrand && type <= BeatDailySalesRecord) || Contains(LaterLeavers, type))
            UpdateTaskTypeList(task->TaskType(), {task->TaskId()});
        StatisticsService::Instance()->LogTaskCompleted(task->TaskInfo->QuestId, task->TaskInfo->Description);
    }
    // With an empty list this does nothing, which covers a task that still does not count as
    // finished.
    CheckQuestFinishAndAddNewQuest(checkList, false);
}

void QuestService::ForceFinishQuest(int questId, bool goToPopupState)
{
    // Both flags are set, so that neither an expired date nor a trigger that is not ready stops
    // the quest from being added.
    if (!_quests.contains(questId))
        AddQuest(questId, true, true);
    // Posted even when the quest is already there. When it is not, AddQuest has queued its step
    // first, so the quest exists by the time this one runs.
    Later(Weak(this, [this, questId, goToPopupState] { ForceFinishNow(questId, goToPopupState); }));
}

void QuestService::ForceFinishNow(int questId, bool goToPopupState)
{
    const auto quest = GetQuest(questId);
    // The adding may have been refused, for example for a quest without tasks, and then there is
    // nothing to finish.
    if (!quest)
        return;
    quest->RemoveCache();
    // The quest is finished directly, not through SetQuestFinish: its tasks are not examined, no
    // completion is counted, and the quests that follow are not looked for here.
    quest->UserQuest->State = DB::UserQuest::Finished;
    quest->UserQuest->Save();
    quest->RemovePin();
    EnqueueReward(questId);
    OnQuestCompleted.Raise(quest);
    QueueRewardPopup();
    const auto game = GameController::Instance();
    // The popup stays queued when the state cannot be entered, as while the map is being switched.
    if (goToPopupState && game && !game->SwitchingMap && game->CanGoPopupState())
        StateService::Instance()->GoToPopupState();
}

bool QuestService::CheckQuestFinishedAndNotRewardYet(bool canGoToPopupState)
{
    const int level = _player->UserData()->UserLevel;
    // The level is reported again before the rows are read, so a quest that this finishes is
    // already in its new state for the loop below.
    ReachLevel(level, canGoToPopupState);
    EventController::Instance()->ReachLevel(level);
    bool queued = false;
    for (const auto& row : _player->Table<DB::UserQuest>().ToList()) {
        // Restores the queue from the save, as _finishedQuestIds lives only in memory. Ids that
        // are already queued are skipped, and the result is true only when one was added; queueing
        // the popup is left to the caller.
        if (row->State.Get() == DB::UserQuest::Finished && !Contains(_finishedQuestIds, row->QuestId)) {
            _finishedQuestIds.push_back(row->QuestId);
            queued = true;
        } else if (row->State.Get() == DB::UserQuest::Rewarded) {
            // Repeats the unlock of each rewarded quest, which restores one that was missed or
            // whose data arrived later. Things already unlocked are left alone, and a quest that
            // is not loaded is ignored.
            UnlockQuestReward(GetQuest(row->QuestId));
        }
    }
    return queued;
}

Ptr<QoxaQuest> QuestService::DequeueFinishedQuest()
{
    if (_finishedQuestIds.empty())
        return nullptr;
    const int id = _finishedQuestIds.front();
    // The id leaves the queue before the reward is paid, so a caller whose payment fails must hand
    // it back with PutBackFinishedQuest.
    _finishedQuestIds.pop_front();
    return GetQuest(id);
}

void QuestService::PutBackFinishedQuest(int questId)
{
    // Goes to the front to keep its turn, unless it has been queued again meanwhile.
    if (!Contains(_finishedQuestIds, questId))
        _finishedQuestIds.push_front(questId);
}

void QuestService::RemoveQuestFromDB(int questId)
{
    const auto quest = GetQuest(questId);
    if (!quest)
        return;
    // The quest and its tasks leave the save in one commit, and memory only once it is in: forgotten first, a commit
    // that failed left the quest out of play while the save kept it, or kept it without the tasks already deleted.
    _player->Atomically([&] {
        for (const auto& task : quest->TaskList)
            task->UserTask->Delete();
        quest->UserQuest->Delete();
    });
    // The local pointer keeps the quest and its task list alive while the maps let go of them.
    for (const auto& task : quest->TaskList) {
        if (const auto found = _tasks.find(task->TaskId()); found != _tasks.end())
            _tasks.erase(found);
        auto& userTasks = _player->UserTaskDictionary();
        if (const auto row = userTasks.find(task->TaskId()); row != userTasks.end())
            userTasks.erase(row);
    }
    if (const auto record = _quests.find(questId); record != _quests.end())
        _quests.erase(record);
}

// Rewards

void QuestService::RewardQuest(const Ptr<QoxaQuest>& quest)
{
    using namespace Korrin::Services;
    // Only the finished state is paid. PayQuest changes that state, so a second call for the same
    // quest returns here.
    if (!quest || !quest->IsFinished())
        return;
    const auto& info = *quest->QuestInfo;
    if (info.QuestId == FirstQuestId)
        QoxaGoogleAnalyticsService::Instance()->LogFirstStats("CollectFirstQuestReward");
    // The quest is marked rewarded in the commit that pays it: a kill between the two would pay it again.
    try {
        _player->Atomically([&] { PayQuest(quest); });
    } catch (const SQLite::SQLiteException&) {
        // The booster service is told separately to undo what it took in. The error then goes on
        // to the caller, which puts the quest back in the queue.
        if (const auto game = GameController::Instance(); game && game->BoosterService)
            game->BoosterService->TakeBack();
        throw;
    }
}

void QuestService::PayQuest(const Ptr<QoxaQuest>& quest)
{
    using namespace Korrin::Services;
    const auto& info = *quest->QuestInfo;
    quest->UserQuest->State = DB::UserQuest::Rewarded;
    // Written at once, before the rewards: a failed commit reads back only the rows written by then, and a quest left
    // rewarded in memory without its reward could never be collected again, and would be saved so by a later write.
    quest->UserQuest->Save();
    quest->RemovePin();
    const auto statistics = StatisticsService::Instance();
    // An amount of zero is neither paid nor logged; coins, tickets, experience and boosters are
    // skipped in the same way.
    if (info.RewardGem > 0) {
        _player->EarnGem(info.RewardGem, TransactionPlace::QUEST);
        statistics->LogTransaction(TransactionType::gems_in, TransactionSubType::quest, TransactionSubSubType::none,
                                   info.RewardGem, info.QuestId, info.Title, 0, {});
    }
    if (info.RewardCoin > 0) {
        _player->EarnCoin(info.RewardCoin, TransactionPlace::QUEST);
        statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::quest, TransactionSubSubType::none,
                                   info.RewardCoin, info.QuestId, info.Title, 0, {});
    }
    if (info.RewardTickets > 0)
        _player->EarnTicket(info.RewardTickets, TransactionPlace::QUEST);
    if (const int xp = quest->RewardXp(); xp > 0)
        _player->EarnXp(xp, TransactionSubType::quest, TransactionSubSubType::none, info.QuestId, info.Title, 0, {});
    if (info.RewardBooster > 0) {
        const auto game = GameController::Instance();
        if (game && game->BoosterService)
            game->BoosterService->AddBooster(New<QoxaBooster>(info.RewardBooster), 1, true, TransactionPlace::QUEST);
    }
    // Not tied to an amount: each paid quest runs this. The matching animation is shown later, as
    // the reward panel closes.
    StylishStashService::Instance()->AddStashGem(StylishStashService::StylishStashTransactionPlace::Quest);
    if (info.ShopperAction > 0) {
        const int shopper = info.ShopperId;
        // A shopper without a row in the game data is not unlocked, and the test below then skips
        // the changes to state and boutique as well.
        if (!_player->HasUserUnlockCharacter(shopper) && _player->GetCharacter(shopper))
            _player->AddUserUnlockCharacter(shopper);
        if (_player->HasUserUnlockCharacter(shopper)) {
            _player->UpdateUnlockedCharacterState(shopper, info.ShopperAction);
            _player->UpdateUnlockedCharacterBoutiqueId(shopper, info.ShopperBoutiqueId);
            // Only state 1 is given an end. A positive duration decides it; with a duration of 0
            // the fixed ShopperEndDate is used.
            if (info.ShopperAction == 1) {
                if (info.ShopperDuration > 0)
                    _player->UpdateUnlockedCharacterStateEndDateByDuration(shopper, info.ShopperDuration);
                else
                    _player->UpdateUnlockedCharacterStateEndDate(shopper, info.ShopperEndDate);
            }
        }
    }
    // Both rows are written inside the transaction that RewardQuest opened, so they go in with the
    // payment or not at all.
    _player->UserData()->Save();
    quest->UserQuest->Save();
}

// Grants what the quest unlocks and returns the path of its picture, empty when there is none. It
// can be called again for the same quest, since each kind first checks what the player has.
std::string QuestService::UnlockQuestReward(const Ptr<QoxaQuest>& quest)
{
    if (!quest || !quest->QuestInfo)
        return {};
    const std::string& kind = quest->QuestInfo->UnlockType;
    const int id = quest->QuestInfo->UnlockId;
    // Adds the element only when the player does not own it, which lets rewarded quests pass
    // through here repeatedly.
    const auto unlock = [this](const IUnlockableElement& element) {
        if (!_player->HasUserUnlockItem(element))
            _player->AddUserUnlockItem(element);
    };
    if (kind == "staff") {
        const auto game = GameController::Instance();
        // Staff who are already there are not created a second time, and the empty result means
        // that no picture is returned for them either.
        if (!game || !game->CharacterService || game->CharacterService->HasUserUnlockStaff(id))
            return {};
        const auto character = _player->GetCharacter(id);
        std::string thumbnail = character ? character->CharacterThumbnail() : std::string();
        game->CharacterService->CreateStaff(id);
        return thumbnail;
    }
    if (kind == "product") {
        const auto product = _player->GetProduct(id);
        if (!product)
            return {};
        unlock(*product);
        std::string thumbnail = _player->GetProductThumbnail(id, true);
        // A product without a picture of its own shows that of its prop.
        return thumbnail.empty() ? _player->GetThumbnail(UnlockTypeEnum::Prop, product->PropsId) : thumbnail;
    }
    if (kind == "furniture") {
        const auto furniture = _player->GetFurniture(id);
        // Without its row a piece of furniture is not unlocked at all; products, looks, poses and
        // occasions are treated alike.
        if (!furniture)
            return {};
        unlock(*furniture);
        return _player->GetFurnitureThumbnail(id, true);
    }
    // A wallpaper or a floor tile is unlocked by its id even before the game data holds its row, so that a later
    // data update shows it already owned; without the row there is no picture to show yet.
    if (kind == "wallpaper") {
        if (!_player->HasUserUnlockItem(UnlockTypeEnum::Wallpaper, id))
            _player->AddUserUnlockItem(UnlockTypeEnum::Wallpaper, id);
        const auto wallpaper = _player->GetWallpaper(id);
        return wallpaper ? wallpaper->WallpaperThumbnail() : std::string();
    }
    if (kind == "floor_tile") {
        if (!_player->HasUserUnlockItem(UnlockTypeEnum::FloorTile, id))
            _player->AddUserUnlockItem(UnlockTypeEnum::FloorTile, id);
        return _player->GetFloorTileThumbnail(id);
    }
    if (kind == "you_customization") {
        const auto look = _player->GetYouCustomization(id);
        if (!look)
            return {};
        unlock(*look);
        return _player->GetYouCustomizationThumbnail(id, true);
    }
    if (kind == "pose") {
        const auto pose = _player->GetPose(id);
        if (!pose)
            return {};
        unlock(*pose);
        return pose->GetThumbnail();
    }
    if (kind == "occasion") {
        const auto occasion = _player->GetOccasion(id);
        if (!occasion)
            return {};
        unlock(*occasion);
        return _player->GetOccasionThumbnail(id);
    }
    // A kind that is not listed above unlocks nothing and has no picture.
    return {};
}

}
