#pragma once

#include "features/seasonpass/SeasonTaskData.h"
#include "runtime/Signal.h"

#include <functional>
#include <map>

namespace SeasonPass {

class SeasonPassService;

/// Chooses the season's tasks on offer (a daily set and a refilled list of ongoing ones), advances them and pays the
/// points of each task once, when it is done. Main thread only.
class SeasonTasksController : public Object {
public:
    using TaskList = std::vector<Ptr<SeasonTaskData>>;

    SeasonTasksController(Ptr<SeasonPassConfig> config, TaskList tasks, Ptr<SeasonPassService> service);

    TaskList activeDailyTasks;
    TaskList activeOngoingTasks;
    /// Daily first, then ongoing.
    TaskList activeAllTasks;
    Signal<const Ptr<SeasonTaskData>&> OnTaskProgress;
    /// A task has just been done: the main menu's indicator shows that there is news.
    Signal<> OnTaskDone;
    /// The season level, for the analytics events.
    std::function<int()> CurrentLevel;
    /// Adds to the season's points: the XP of a task that a claim here finds unclaimed.
    std::function<void(int)> ProgressSeasonPoints;

    TaskList LoadActiveTasks(bool forceRefresh);
    /// False when the task was done already.
    bool ProgressTasks(const Ptr<SeasonTaskData>& task, int progress,
                       const std::function<void(const Ptr<SeasonTaskData>&)>& onProgressTask = {},
                       const std::function<void(int)>& onTaskFinished = {});
    /// Claims the active tasks of that id that are not claimed yet, adding each one's XP to the season's points.
    void SetTaskClaimed(int id, bool isClaimed);
    /// Developer command: every task at once.
    TaskList LoadALLTasks();

    TaskList CreateNewDailyTasks(int count);
    TaskList RefillFinishedOngoingTasks(int count, int maximum);
    TaskList LoadTasks(bool isDaily);
    /// None when the pool has nothing to offer.
    Ptr<SeasonTaskData> GetRandomTask(TaskDifficulty difficulty, bool isDaily);
    Ptr<SeasonTaskData> GetRandomTaskUnContained(bool isDaily);
    /// Whether a product could be drawn.
    bool SetRandomUnlockedProductId(SeasonTaskData& task);
    bool SetRandomUnlockedFurnitureId(SeasonTaskData& task);

    const Ptr<SeasonPassService>& data() const { return _service; }

private:
    using Pools = std::map<TaskDifficulty, TaskList>;
    UserData& Record() const;
    int Level() const { return CurrentLevel ? CurrentLevel() : 0; }
    void LogStart(const SeasonTaskData& task) const;
    /// Brings a task to reach a level, as it is drawn, to the level the player has: the level-ups only move it on
    /// later, so one drawn at or above its level would show none of it and finish only at the next level.
    void CountLevelReached(const Ptr<SeasonTaskData>& task);

    Ptr<SeasonPassConfig> _config;
    TaskList _allTasks;
    Ptr<SeasonPassService> _service;
    Pools _dailyTaskDict;
    Pools _ongoingTaskDict;
};

}
