/*
 * Loads the player's quests and tasks into in-memory tables, answers questions about them and
 * repairs stored rows. Preload runs the repairs, indexes the prerequisite and task rows, then
 * hands each stored quest row with a known quest to LoadPlayerQuest, which wraps it in a record
 * and decides whether it is still active. Loaded records sit in _quests whether open or closed,
 * while _activeQuestIds names the ones in play, so a look-up walks whichever of the two suits its
 * question. Deadlines are judged by two clocks, PlayClock and WallClock, which differ by the
 * paused time. DoPreload2ndStage works on what Preload has built and must come after it.
 */
#include "features/quests/QuestService.h"

#include "controller/GameController.h"
#include "data/catalogue/Character.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestPrerequisite.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Task.h"
#include "data/quests/TaskMeta.h"
#include "data/user/UserData.h"
#include "data/user/UserQuest.h"
#include "data/user/UserTask.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.Internal.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"

namespace Korrin::Services {

using namespace QuestInternal;

namespace {

/// Quests whose duration was lost to an earlier fault, and quests whose end time was.
std::vector<int> DurationRepairIds()
{
    std::vector<int> ids{6225, 6364, 9424, 9425};
    for (int id = 9472; id <= 9486; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> EndTimeRepairIds()
{
    std::vector<int> ids;
    // Both ends are included, so range(6624, 6628) adds five ids.
    const auto range = [&ids](int first, int last) {
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    };
    range(6570, 6599);
    range(6624, 6628);
    ids.push_back(6632);
    range(6710, 6715);
    ids.push_back(6703);
    ids.push_back(6704);
    range(6723, 6734);
    range(6736, 6740);
    range(6859, 6864);
    range(6867, 6873);
    return ids;
}

}

QuestService::QuestService(Ptr<UserDataService> player) : _player(std::move(player)) {}

Ptr<QuestService> QuestService::Current()
{
    if (const auto game = GameController::Instance(); game && game->QuestService())
        return game->QuestService();
    return ServiceContainer::Resolve<QuestService>();
}

// Start-up

void QuestService::Preload()
{
    {
        const VantorAutoProfiler scope("QSPreload1");
        // The repairs change stored rows, so they run before the fourth stage reads those rows;
        // later, a quest they reopened would already have been loaded as closed. Unforced, a
        // repair that has already been done is passed over.
        for (const int id : DurationRepairIds())
            HackRestartDurationQuest(id, false);
        for (const int id : EndTimeRepairIds())
            HackResetQuestEndTime(id, false);
        _player->WaitThreadInit3();
    }
    {
        const VantorAutoProfiler scope("QSPreload2");
        // Everything is emptied before it is filled, because the lists below grow by push_back and
        // a second Preload would otherwise double their entries. _eventQuests is emptied here but
        // filled only when LoadPlayerQuest runs.
        _eventQuests.clear();
        _questTriggerPrereqQuest.clear();
        _prereqs.clear();
        _questToPrereq.clear();
        for (const auto& prerequisite : _player->Table<DB::QuestPrerequisite>().ToList()) {
            _prereqs[prerequisite->QuestPrerequisiteId] = prerequisite;
            _questToPrereq[prerequisite->QuestId].push_back(prerequisite->QuestPrerequisiteId);
            // The reverse index, from a required quest to the quests that wait for it. If quest 20
            // needs quest 10, _questToPrereq[20] gets the prerequisite's id and
            // _questTriggerPrereqQuest[10] gets 20.
            if (prerequisite->IsTypeQuest())
                _questTriggerPrereqQuest[prerequisite->PreValue].push_back(prerequisite->QuestId);
        }
    }
    {
        const VantorAutoProfiler scope("QSPreload3");
        _tasks.clear();
        _taskTypeToTask.clear();
        _taskRows.clear();
        _questToTask.clear();
        // Indexes the whole catalogue of tasks. _tasks and _taskTypeToTask stay empty at this
        // point, since they hold only tasks the player has been given and LoadPlayerQuest enters
        // those. It needs both indexes built here, so this stage has to precede the next.
        for (const auto& task : _player->Table<DB::Task>().ToList()) {
            _questToTask[task->QuestId].push_back(task->TaskId);
            _taskRows[task->TaskId] = task;
        }
    }
    std::vector<Ptr<DB::UserQuest>> orphans;
    {
        const VantorAutoProfiler scope("QSPreload4");
        _activeQuestIds.clear();
        _quests = {};
        for (const auto& row : _player->Table<DB::UserQuest>().ToList()) {
            const auto quest = _player->GetQuest(row->QuestId);
            if (!quest) {
                // A stored row whose quest is no longer in the catalogue gets no record. It is set
                // aside and deleted at the end, so DoPreload2ndStage, which reads the table again,
                // does not meet it.
                orphans.push_back(row);
                continue;
            }
            LoadPlayerQuest(row, quest);
        }
    }
    {
        const VantorAutoProfiler scope("QSPreload5");
        // Works on loaded records through GetQuest, so it would find nothing before the fourth
        // stage.
        ExtendQuest();
    }
    const VantorAutoProfiler scope("QSPreload6");
    for (const auto& row : orphans)
        row->Delete();
}

// Builds the record for one stored row. A closed quest gets a record without tasks and does not
// become active. An open one gets its tasks, and becomes active unless its time has run out, in
// which case it is stored as outdated. Expects _questToTask and _taskRows to be filled.
void QuestService::LoadPlayerQuest(const Ptr<DB::UserQuest>& row, const Ptr<DB::Quest>& quest)
{
    const std::string state = row->State.Get();
    Ptr<QoxaQuest> record;
    if (IsClosedState(state)) {
        record = New<QoxaQuest>(row, quest);
    } else {
        const auto taskIds = _questToTask.find(quest->QuestId);
        const bool hasTasks = taskIds != _questToTask.end() && !taskIds->second.empty();
        // An open quest without tasks is left out of every table, though its row stays stored. A
        // cheating player still gets it, with an empty task list.
        if (!hasTasks && !_player->UserData()->IsCheating)
            return;
        std::vector<Ptr<QoxaTask>> tasks;
        if (hasTasks) {
            // A reference to the player's own dictionary, so a task created below is there for its
            // other users too.
            auto& userTasks = _player->UserTaskDictionary();
            for (const int taskId : taskIds->second) {
                const auto taskRow = FindOr(_taskRows, taskId);
                if (!taskRow)
                    continue;
                auto userTask = userTasks.ValueOr(taskId);
                // The player has no row for this task, for instance because the task joined the
                // catalogue after the quest was given. The starting count is set before Insert so
                // that it is stored with the new row.
                if (!userTask) {
                    userTask = New<DB::UserTask>();
                    userTask->TaskId = taskId;
                    userTask->State = DB::UserTask::Started;
                    UpdateTaskBeforeCreate(*taskRow, *userTask);
                    userTask->Insert();
                    userTasks.insert_or_assign(taskId, userTask);
                }
                auto task = New<QoxaTask>(taskRow, quest, userTask);
                tasks.push_back(task);
                AddQoxaTaskToDictionary(task);
            }
        }
        record = New<QoxaQuest>(row, quest, std::move(tasks));
        // The row's own end time is judged first. A changed catalogue date is therefore copied
        // only to a row that has not lapsed yet; one that has lapsed is closed even if the
        // catalogue now ends later.
        if (record->IsTimed() && IsTimeOutdated(row->EndTime.Get())) {
            QoxaGoogleAnalyticsService::Instance()->LogEvent("TimeQuest", quest->Title, "TimeQuestOutdated");
            row->State = DB::UserQuest::Outdated;
            row->Save();
            record->RemovePin();
        } else {
            if (quest->IsTimeLimitQuest() && row->EndTime.Get() != quest->EndTime) {
                Log::Warning("update end time to: {}", quest->EndTime.ToString());
                row->EndTime = quest->EndTime;
                row->Save();
            }
            _activeQuestIds.push_back(quest->QuestId);
        }
    }
    // The first row for a quest id wins. The event list is filled under the same test, so a
    // repeated row does not enter the quest there twice.
    if (!_quests.contains(quest->QuestId)) {
        _quests.insert_or_assign(quest->QuestId, record);
        AddQuestEventToDictionary(record);
    }
}

void QuestService::DoPreload2ndStage()
{
    AddQuest(FirstQuestId, false, false);
    std::vector<int> ids;
    // Takes the ids of all stored rows, closed ones included, and leaves it to the check to sort
    // them.
    for (const auto& row : _player->Table<DB::UserQuest>().ToList())
        ids.push_back(row->QuestId);
    CheckQuestFinishAndAddNewQuest(ids, true);
}

// Look-ups

Ptr<DB::Quest> QuestService::GetQuestRaw(int questId) const
{
    return _player->GetQuest(questId);
}

Ptr<QoxaTask> QuestService::GetTask(int taskId) const
{
    auto task = _tasks.ValueOr(taskId);
    if (!task)
        Log::Error("Cannot Get task: {}", taskId);
    return task;
}

std::string QuestService::GetQuestTitle(int questId) const
{
    if (const auto quest = GetQuestRaw(questId))
        return quest->Title;
    Log::Error("Quest not found: {}", questId);
    return {};
}

int QuestService::GetQuestRequiredLevel(int questId) const
{
    const auto quest = GetQuestRaw(questId);
    return quest ? quest->RequiredLevel : 0;
}

std::vector<Ptr<QoxaQuest>> QuestService::ActiveQuests() const
{
    std::vector<Ptr<QoxaQuest>> quests;
    for (const int id : _activeQuestIds) {
        if (const auto quest = GetQuest(id))
            quests.push_back(quest);
    }
    return quests;
}

std::vector<Ptr<QoxaQuest>> QuestService::GetCompletedQuest() const
{
    std::vector<Ptr<QoxaQuest>> quests;
    // Walks _quests because LoadPlayerQuest keeps closed quests out of _activeQuestIds.
    for (const auto& [id, quest] : _quests) {
        if (quest->IsCompleted())
            quests.push_back(quest);
    }
    return quests;
}

// A task is locked while the task it depends on is unfinished. If that task has not been given to
// the player, GetTask logs the id and answers null, and the task counts as unlocked.
bool QuestService::IsTaskLocked(const QoxaTask& task) const
{
    if (!task.HavePrereqTask())
        return false;
    const auto prerequisite = GetTask(task.TaskInfo->PrereqTaskId);
    return prerequisite && !prerequisite->IsTaskFinish();
}

Ptr<DB::TaskMeta> QuestService::GetTaskMeta(const QoxaTask& task) const
{
    return _player->Table<DB::TaskMeta>().Where(&DB::TaskMeta::TaskId, task.TaskId()).FirstOrDefault();
}

std::string QuestService::GetAvailCharacterThumbnail() const
{
    // The face shown is that of the owner of the longest active quest, the first in the list.
    if (_activeQuestIds.empty())
        return {};
    const auto quest = GetQuest(_activeQuestIds.front());
    if (!quest || !quest->QuestInfo)
        return {};
    const auto character = _player->GetCharacter(quest->QuestInfo->QuestOwnerId);
    return character ? character->CharacterThumbnail() : std::string();
}

// Gives the path only once the file exists, so an empty answer can mean an unknown id or a picture
// that is not there yet.
std::string QuestService::GetSlidePath(int slideBGId) const
{
    const auto background = _player->GetSlideBG(slideBGId);
    if (!background || !Vessa::IO::FileRequestManager::Instance()->FileExists(background->SlideBGPath()))
        return {};
    return background->SlideBGPath();
}

int QuestService::GetNewQuestId()
{
    // The announcement lapses once its quest is no longer active: with 12 stored and only 15
    // active, this clears it and answers 0.
    if (!Contains(_activeQuestIds, _newQuestId))
        _newQuestId = 0;
    return _newQuestId;
}

// Dictionaries

void QuestService::AddQoxaTaskToDictionary(const Ptr<QoxaTask>& task)
{
    const int id = task->UserTask->TaskId;
    // A task already entered is left alone. Without this return its id would be pushed onto the
    // type list again, and a walk over that type would meet it twice.
    if (_tasks.contains(id))
        return;
    _tasks.insert_or_assign(id, task);
    const auto row = FindOr(_taskRows, id);
    // A task without a catalogue row is filed under type 0.
    _taskTypeToTask[row ? row->GetTaskTypeIntValue() : 0].push_back(id);
}

// Each of the three tables is checked on its own, so a task known to one but absent from another
// is completed where it is absent. The type comes from the task's own TaskInfo, not from the
// stored row.
void QuestService::CheckQoxaTaskInDictionary(const Ptr<QoxaTask>& task)
{
    const int id = task->UserTask->TaskId;
    if (_tasks.contains(id))
        Log::Info("_qoxaTaskDictionary has {}", id);
    else
        _tasks.insert_or_assign(id, task);
    if (_taskRows.contains(id))
        Log::Info("_taskDictionary has {} task info", id);
    else
        _taskRows[id] = task->TaskInfo;
    auto& list = _taskTypeToTask[task->TaskInfo->GetTaskTypeIntValue()];
    if (Contains(list, id))
        Log::Info("_taskTypeToQoxaTask has {}", id);
    else
        list.push_back(id);
}

void QuestService::UpdateTaskTypeList(DB::TaskCode type, const std::vector<int>& removeList)
{
    const auto list = _taskTypeToTask.find(static_cast<int>(type));
    if (list == _taskTypeToTask.end() || removeList.empty())
        return;
    // Rebuilds the list in its old order, keeping the first of any repeated id: {5, 7, 5, 9} with
    // 7 removed becomes {5, 9}.
    std::vector<int> kept;
    for (const int id : list->second) {
        if (!Contains(removeList, id) && !Contains(kept, id))
            kept.push_back(id);
    }
    list->second = std::move(kept);
}

// Hands out a copy, so a caller can keep walking it while UpdateTaskTypeList replaces the stored
// list.
std::vector<int> QuestService::TaskTypeList(DB::TaskCode type) const
{
    const auto list = _taskTypeToTask.find(static_cast<int>(type));
    return list == _taskTypeToTask.end() ? std::vector<int>() : list->second;
}

// Time

DateTime QuestService::PlayClock()
{
    const auto game = GameController::Instance();
    // Without a running game the play clock is derived from the system clock by taking off the
    // paused seconds. With one it is the game's start time plus the time played.
    if (!game)
        return Clock::UtcNow().AddSeconds(-Vessa::GameTime::TotalPausedGameTimeWithinSession());
    return game->StartGameTimeInUTC().AddSeconds(Vessa::GameTime::Time());
}

DateTime QuestService::WallClock()
{
    const auto game = GameController::Instance();
    if (!game)
        return Clock::UtcNow();
    // Adds the pauses back. With a start at 12:00:00, 70 seconds played and 30 paused, PlayClock
    // gives 12:01:10 and this gives 12:01:40.
    return PlayClock().AddSeconds(Vessa::GameTime::TotalPausedGameTimeWithinSession());
}

// The window includes both its start and its end, and is measured on the play clock, whereas
// IsTimeOutdated uses the wall clock.
bool QuestService::IsTriggerQuestReady(const DB::Quest& quest)
{
    const DateTime now = PlayClock();
    return !(quest.StartTime > now) && !(quest.EndTime < now);
}

bool QuestService::HasTimeLimitQuestUnderOneDay() const
{
    const DateTime now = PlayClock();
    for (const auto& [id, quest] : _quests) {
        if (!quest->IsTimed() || IsClosedState(quest->UserQuest->State.Get()))
            continue;
        // Exactly 24 hours left does not count. An end time already past gives a negative
        // difference and does count, as long as the quest is not closed.
        if ((quest->UserQuest->EndTime.Get() - now).TotalHours() < 24)
            return true;
    }
    return false;
}

void QuestService::AddQuestEventToDictionary(const Ptr<QoxaQuest>& quest)
{
    if (quest->QuestInfo && quest->QuestInfo->IsQuestEvent())
        _eventQuests[quest->QuestInfo->QuestEventId].push_back(quest);
}

// An outdated quest of the event wins at once, wherever it stands in the list. Otherwise the last
// uncompleted quest is taken, and if all are completed, the first. For completed, A, B with A and
// B open, the answer is B. Null means the event has no loaded quest.
Ptr<QoxaQuest> QuestService::GetOutdatedOrActiveQuestEventQuest(int questEventId) const
{
    const auto list = _eventQuests.find(questEventId);
    if (list == _eventQuests.end() || list->second.empty())
        return nullptr;
    Ptr<QoxaQuest> candidate;
    for (const auto& quest : list->second) {
        if (quest->IsOutdated())
            return quest;
        if (!quest->IsCompleted())
            candidate = quest;
    }
    return candidate ? candidate : list->second.front();
}

bool QuestService::IsQuestEventAvaliable(int questEventId) const
{
    if (questEventId == 0)
        return false;
    const auto current = GetOutdatedOrActiveQuestEventQuest(questEventId);
    if (!current)
        return false;
    const bool running = !IsTimeOutdated(current->UserQuest->EndTime.Get());
    // Decided by the end time alone when the quest is completed or still has time. An uncompleted
    // quest whose time is up goes on to the next test, where the event remains available only if
    // one of its quests is still active.
    if (current->IsCompleted() || running)
        return running;
    return std::ranges::any_of(_activeQuestIds, [&](int id) {
        const auto quest = GetQuest(id);
        return quest && quest->QuestInfo && quest->QuestInfo->QuestEventId == questEventId;
    });
}

void QuestService::ExtendQuest()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    for (const int id : game->ExtendQuestIds) {
        // Each id has its own try, so a failed save is logged and the remaining quests are still
        // extended.
        try {
            const auto quest = GetQuest(id);
            if (!quest || !quest->UserQuest)
                continue;
            // Only an uncompleted time-limited quest has its row reopened and saved. The new date
            // goes into the quest's catalogue entry for every loaded id, completed ones too, and
            // that entry is not saved here.
            if (quest->QuestInfo->IsTimeLimitQuest() && !quest->IsCompleted()) {
                quest->UserQuest->EndTime = game->ExtendQuestDate;
                quest->UserQuest->State = DB::UserQuest::NewQuest;
                quest->UserQuest->Save();
            }
            quest->QuestInfo->EndTime = game->ExtendQuestDate;
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

// The sign on the quest button

void QuestService::ShowIndicator(const std::string& stateText)
{
    ShowNewQuestIndicator = true;
    _questStateText = stateText;
    // Announced explicitly because the text may have changed while the flag was already true.
    ShowNewQuestIndicator.Notify();
}

void QuestService::RefreshNewQuestIndicator()
{
    // Two separate walks, so that a new quest anywhere outranks one in progress: with a quest in
    // progress first and a new one second, the sign says "new".
    for (const int id : _activeQuestIds) {
        if (const auto quest = GetQuest(id); quest && quest->IsNew())
            return ShowIndicator("new");
    }
    for (const int id : _activeQuestIds) {
        if (const auto quest = GetQuest(id); quest && quest->IsProgress())
            return ShowIndicator("progress");
    }
    ShowNewQuestIndicator = false;
    ShowNewQuestIndicator.Notify();
}

// Repairs

bool QuestService::HackRestartDurationQuest(int questId, bool force)
{
    return _player->UDS_HackRestartQuestDuration(questId, force);
}

void QuestService::HackResetQuestEndTime(int questId, bool force)
{
    const std::string key = "restarted_quest_end_time_" + std::to_string(questId);
    const auto config = UserConfigService::Instance();
    // Each quest has its own flag, such as restarted_quest_end_time_6570. It is set only after the
    // row has been saved, so a quest that did not qualify or failed to save is tried again at the
    // next Preload.
    if (!force && config->GetBool(key))
        return;
    try {
        const auto row = UserQuestOf(questId);
        const auto quest = _player->GetQuest(questId);
        // Only an outdated row of a time-limited quest is touched; an active or completed quest
        // keeps its state.
        if (!row || !quest || row->State.Get() != DB::UserQuest::Outdated || !quest->IsTimeLimitQuest())
            return;
        row->EndTime = quest->EndTime;
        row->State = DB::UserQuest::NewQuest;
        row->Save();
        config->SetBool(key, true);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

bool QuestService::HackRestartQuestEvent(int questEventId, bool force)
{
    return _player->UDS_HackRestartQuestEvent(questEventId, force);
}

Ptr<DB::Quest> QuestService::CreateFakeQuest(int questId, const std::string& testName)
{
    auto quest = New<DB::Quest>();
    quest->QuestId = questId;
    quest->Title = testName;
    quest->RequiredLevel = 1;
    quest->UnlockType = "none";
    return quest;
}

Ptr<DB::Task> QuestService::CreateFakeTask(int questId, int taskId, const std::string& testName,
                                           const std::string& type, int c, int d, int x, int y, const std::string& s,
                                           int n, int z)
{
    auto task = New<DB::Task>();
    task->QuestId = questId;
    task->TaskId = taskId;
    task->Description = testName;
    task->TaskType = type;
    task->VariableC = c, task->VariableD = d, task->VariableX = x, task->VariableY = y;
    task->VariableS = s, task->VariableN = n, task->VariableZ = z;
    return task;
}

// Asks the table, not _quests, because Preload runs HackResetQuestEndTime before any record is
// loaded. Null when the player has no row for the quest.
Ptr<DB::UserQuest> QuestService::UserQuestOf(int questId) const
{
    return _player->Table<DB::UserQuest>().Where(&DB::UserQuest::QuestId, questId).FirstOrDefault();
}

}
