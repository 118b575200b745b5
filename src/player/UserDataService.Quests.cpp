/*
 * Gives access to quests, tasks, slideshows and contests, and can restart quests whose time has
 * run out. Game data is mostly loaded into maps held by the shared state and looked up there by
 * id, while contests, slideshows, achievements and notifications are queried each time. The two
 * restart methods read the player's progress straight from the table, and note in the user's
 * settings that they have run, so that without force they do not repeat themselves.
 */
#include "player/UserDataService.State.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/quests/Achievement.h"
#include "data/quests/EventNotification.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestEvent.h"
#include "data/quests/Slide.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Slideshow.h"
#include "data/quests/Task.h"
#include "data/user/UserQuest.h"
#include "data/user/UserTask.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/time/GameTime.h"

namespace {

Ptr<DB::UserQuest> FindUserQuest(UserDataService& service, int questId)
{
    return service.Table<DB::UserQuest>().Where(&DB::UserQuest::QuestId, questId).FirstOrDefault();
}

/// Gives the quest that long from now, and offers it again if it was outdated.
void Restart(DB::UserQuest& progress, TimeSpan duration)
{
    // The present moment is put together from the start of the session, the game time and the time
    // spent paused. For a start at 12:00:00, 600 seconds of game time, 60 seconds of pause and a
    // duration of one hour, the end is 13:11:00.
    const DateTime end = GameController::Instance()->StartGameTimeInUTC() + duration;
    progress.EndTime =
        end.AddSeconds(Vessa::GameTime::Time()).AddSeconds(Vessa::GameTime::TotalPausedGameTimeWithinSession());
    // Only an outdated quest becomes new again. A finished or rewarded one gets the later end time
    // but keeps its state.
    if (progress.State.Get() == DB::UserQuest::Outdated)
        progress.State = DB::UserQuest::NewQuest;
    progress.Save();
}

}

const RowMap<DB::Quest>& UserDataService::QuestDictionary()
{
    return _state->All(_state->Quests, &DB::Quest::QuestId);
}

Ptr<DB::Quest> UserDataService::GetQuest(int questId)
{
    return QuestDictionary().ValueOr(questId);
}

bool UserDataService::HasQuest(int questId)
{
    return QuestDictionary().contains(questId);
}

RowList<DB::Quest> UserDataService::GetQuestsByQuestEvent(int questEventId)
{
    return FindRows(QuestDictionary().Values(), &DB::Quest::QuestEventId, questEventId);
}

const RowMap<DB::Task>& UserDataService::TaskDictionary()
{
    return _state->All(_state->Tasks, &DB::Task::TaskId);
}

Ptr<DB::Task> UserDataService::GetTask(int taskId)
{
    return TaskDictionary().ValueOr(taskId);
}

bool UserDataService::HasTask(int taskId)
{
    return TaskDictionary().contains(taskId);
}

std::vector<int> UserDataService::GetQuestIdFromTaskTable()
{
    std::vector<int> questIds;
    // Only the distinct quest ids are wanted, so the SQL is written by hand instead of loading
    // whole tasks. Going round Table means asking for the connection that serves this table.
    for (const SQLite::SqlValues& row : ConnectionForTable(DB::Task::Schema(), std::source_location::current())
                                            ->Query("select distinct(quest_id) from task"))
        questIds.push_back(row.at(0).AsInt());
    return questIds;
}

// The map can be changed by the caller, as can its rows: ResetUnsetAssistCounts sets counts
// through it and saves each task itself.
RowMap<DB::UserTask>& UserDataService::UserTaskDictionary()
{
    return _state->All(_state->UserTasks, &DB::UserTask::TaskId);
}

const RowMap<DB::QuestEvent>& UserDataService::QuestEvent()
{
    return _state->All(_state->QuestEvents, &DB::QuestEvent::QuestEventId);
}

Ptr<DB::QuestEvent> UserDataService::GetQuestEvent(int questEventId)
{
    return QuestEvent().ValueOr(questEventId);
}

RowList<DB::EventNotification> UserDataService::GetEventNotificationList()
{
    return Table<DB::EventNotification>().ToList();
}

RowList<DB::Achievement> UserDataService::GetAchievementTable()
{
    return Table<DB::Achievement>().ToList();
}

// Returns true if the restart was carried out and false if the key shows an earlier one. The key
// contains the event's id, so each event is restarted independently, and force ignores the key.
bool UserDataService::UDS_HackRestartQuestEvent(int questEventId, bool force)
{
    const std::string key = fmt::format("restarted_quest_event_first_included_finish{}", questEventId);
    if (!force && UserConfigService::Instance()->GetBool(key))
        return false;
    // Quests in other states are still open and keep the end time they have.
    static constexpr std::array EndedStates{DB::UserQuest::Finished, DB::UserQuest::Rewarded, DB::UserQuest::Outdated};
    for (const auto& quest : GetQuestsByQuestEvent(questEventId)) {
        const auto progress = FindUserQuest(*this, quest->QuestId);
        if (progress && quest->IsQuestEvent() && Contains(EndedStates, progress->State.Get()))
            Restart(*progress, quest->QuestEventTimeSpan());
    }
    // Set after the loop, so an exception while restarting leaves the key unset and the next call
    // tries again.
    UserConfigService::Instance()->SetBool(key, true);
    return true;
}

bool UserDataService::UDS_HackRestartQuestDuration(int questId, bool force)
{
    const std::string key = fmt::format("restarted_duration_quest_first_{}", questId);
    if (!force && UserConfigService::Instance()->GetBool(key))
        return false;
    const auto progress = FindUserQuest(*this, questId);
    // Without progress there is nothing to restart, and the key stays unset. A later call can
    // therefore still act once the player has the quest.
    if (!progress)
        return true;
    try {
        if (progress->State.Get() == DB::UserQuest::Outdated && GetQuest(questId)->IsDurationQuest())
            Restart(*progress, GetQuest(questId)->DurationTimeSpan());
        // The key is set even when the quest was not outdated, which uses up the one unforced
        // restart. An Error before this point is logged and leaves the key unset, though the
        // method still returns true.
        UserConfigService::Instance()->SetBool(key, true);
    } catch (const Error& error) {
        Log::Exception(error);
    }
    return true;
}

Ptr<DB::Slideshow> UserDataService::GetSlideshow(int slideshowId)
{
    // Ids below 1 are answered without a query. This includes the -1 that GetSlideShowIdByCode
    // returns for an unknown code.
    return slideshowId < 1 ? nullptr
                           : Table<DB::Slideshow>().Where(&DB::Slideshow::SlideshowId, slideshowId).FirstOrDefault();
}

int UserDataService::GetSlideShowIdByCode(const std::string& code)
{
    const auto slideshow = Table<DB::Slideshow>().Where(&DB::Slideshow::Code, code).FirstOrDefault();
    return slideshow ? slideshow->SlideshowId : -1;
}

RowList<DB::Slide> UserDataService::GetSlideListBySlideshowId(int slideshowId)
{
    // Each slideshow is queried once, sorted by Order, and an empty result is kept too. Slides
    // added under a negative id are found here first, so the table is not asked for them.
    if (!_state->Slides.contains(slideshowId))
        _state->Slides.emplace(
            slideshowId,
            Table<DB::Slide>().Where(&DB::Slide::SlideshowId, slideshowId).OrderBy(&DB::Slide::Order).ToList());
    return _state->Slides.at(slideshowId);
}

void UserDataService::AddSlideListForCrossPromo(int slideshowId, RowList<DB::Slide> slides)
{
    // Negative ids are set apart for slides that do not come from the table; any other id is
    // ignored, so game data cannot be replaced. A second call with the same id replaces the first
    // list.
    if (slideshowId < 0)
        _state->Slides[slideshowId] = std::move(slides);
}

const RowMap<DB::SlideBG>& UserDataService::SlideBGList()
{
    return _state->All(_state->SlideBackgrounds, &DB::SlideBG::SlideBGId);
}

Ptr<DB::SlideBG> UserDataService::GetSlideBG(int slideBGId)
{
    return SlideBGList().ValueOr(slideBGId);
}

Ptr<DB::Contest> UserDataService::GetContest(int contestId)
{
    // Run number 0 means the id is that of a row in the table, which can be returned as it is.
    if (RunNumberOf(contestId) == 0)
        return Table<DB::Contest>().Where(&DB::Contest::ContestId, contestId).FirstOrDefault();
    // A run of a contest that comes back, made from its row as the contest service makes it.
    std::vector<DatedRow> calendar;
    const auto rows = Table<DB::Contest>().ToList();
    for (const auto& row : rows)
        calendar.push_back(row->Dated());
    const auto run = RunWithId(calendar, contestId);
    // The run names the row it comes from in RowId, and the contest is built from the two
    // together. An id that matches no run gives null.
    for (const auto& row : rows)
        if (run && row->ContestId == run->RowId)
            return DB::Contest::RunOf(*row, *run);
    return nullptr;
}
