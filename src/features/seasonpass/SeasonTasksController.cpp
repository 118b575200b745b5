/*
 * Chooses which season tasks a player has active, counts progress on them and reports when one is
 * done. The constructor sorts the tasks into daily and ongoing pools by difficulty;
 * LoadActiveTasks then reads the active ones back from the player's records, draws new ones when a
 * period is over or the ongoing list runs short, and joins both lists. Lists and pools share the
 * same task objects, while counts, claims and drawn targets live in the service's user record.
 * SetTaskClaimed searches only the joined list, so a loading method has to fill it first.
 */
#include "features/seasonpass/SeasonTasksController.h"

#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "features/seasonpass/SeasonPassService.h"
#include "foundation/time/TimeManager.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"

#include <algorithm>
#include <fmt/format.h>

namespace SeasonPass {

namespace {

using enum DB::TaskCode;
/// The refill tops the ongoing list up whenever it holds fewer.
constexpr int FewestOngoingTasks = 4;

// Dates are both written and compared through this one clock, so a stored date and the present
// stay comparable.
DateTime Now()
{
    const auto clock = TimeManager::Instance();
    return clock ? clock->CurrentTime() : Clock::Now();
}

bool Contains(const SeasonTasksController::TaskList& list, const Ptr<SeasonTaskData>& task)
{
    return std::ranges::find(list, task) != list.end();
}

// Null for an empty list, which callers take as "nothing to add".
Ptr<SeasonTaskData> PickFrom(const SeasonTasksController::TaskList& candidates)
{
    if (candidates.empty())
        return nullptr;
    return candidates[Random::Shared().Next(static_cast<int>(candidates.size()))];
}

/// The order times, in seconds and inclusive, of the products that a random stocking task may draw.
std::pair<int, int> OrderTimeWindow(const SeasonTaskData& task)
{
    // Daily windows follow the difficulty, not the XP: Easy is 18 minutes to one hour, Normal 66
    // minutes to two hours.
    if (task.isDailyTask) {
        switch (task.taskDifficulty) {
        case TaskDifficulty::Easy: return {1080, 3600};
        case TaskDifficulty::Normal: return {3960, 7200};
        case TaskDifficulty::Difficult: return {7559, 10800};
        }
        return {0, 0};
    }
    static constexpr std::array<std::tuple<int, int, int>, 6> ByXp{{{20, 3960, 7200},
                                                                    {30, 7559, 10800},
                                                                    {40, 11160, 18000},
                                                                    {50, 18360, 25200},
                                                                    {70, 25560, 36000},
                                                                    {100, 36360, 43200}}};
    // The first row whose bound reaches the task's XP wins, so the rows must stay in ascending
    // order. A task of 45 XP passes 20, 30 and 40 and takes the row of 50: 18360 to 25200 seconds.
    for (const auto& [upTo, min, max] : ByXp) {
        if (task.XP <= upTo)
            return {min, max};
    }
    // Above 100 XP no row fits, and only a product with an order time of 0 would match.
    return {0, 0};
}

}

SeasonTasksController::SeasonTasksController(Ptr<SeasonPassConfig> config, TaskList tasks,
                                             Ptr<SeasonPassService> service)
    : _config(std::move(config)), _allTasks(std::move(tasks)), _service(std::move(service))
{
    // A difficulty without tasks gets no key at all; GetRandomTask relies on that to fall back to
    // Normal.
    for (const auto& task : _allTasks)
        (task->isDailyTask ? _dailyTaskDict : _ongoingTaskDict)[task->taskDifficulty].push_back(task);
}

// A reference into the service's own data: edits take effect at once but are kept only after a
// save.
UserData& SeasonTasksController::Record() const
{
    return *_service->UserData;
}

void SeasonTasksController::LogStart(const SeasonTaskData& task) const
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats(fmt::format(
        "SeasonPass_{}TaskStart_{}_{}", task.isDailyTask ? "Daily" : "Ongoing", Level(), task.SeasonPassTaskId));
}

// A level task measures the level itself, not levels gained since it began, so its count is raised
// to the player's level. With a target of 10, a player at level 12 moves from 0 to 12 and finishes
// at once, which pays the XP through ProgressSeasonPoints.
void SeasonTasksController::CountLevelReached(const Ptr<SeasonTaskData>& task)
{
    const auto player = UserDataService::Instance();
    if (!player || task->TaskTypeEnum() != ReachLevel)
        return;
    if (const int level = player->UserData()->UserLevel; level > task->currentCount())
        ProgressTasks(task, level - task->currentCount(), {}, ProgressSeasonPoints);
}

// Walks the records rather than the tasks, so a task without a record is not active. Records whose
// id matches no known task are passed over.
SeasonTasksController::TaskList SeasonTasksController::LoadTasks(bool isDaily)
{
    TaskList tasks;
    for (const auto& [id, record] : Record().UserTaskDataDic) {
        const auto task = std::ranges::find(_allTasks, id, &SeasonTaskData::SeasonPassTaskId);
        if (task != _allTasks.end() && (*task)->isDailyTask == isDaily && !record->IsClaimed)
            tasks.push_back(*task);
    }
    return tasks;
}

SeasonTasksController::TaskList SeasonTasksController::LoadActiveTasks(bool forceRefresh)
{
    activeDailyTasks = LoadTasks(true);
    const DateTime now = Now();
    // The start date counts from midnight. With a duration of 24 hours, a set drawn at 18:00 is
    // replaced from the next midnight, not at 18:00 the next day.
    if ((now - Record().SeasonPassDailyTaskStartDate.Date()).TotalHours() >= _config->dailyTaskDuration)
        CreateNewDailyTasks(_config->dailyTaskPerDay);
    activeOngoingTasks = LoadTasks(false);
    // An empty list is filled up to the maximum; one that still holds tasks gets only the smaller
    // refill.
    if (Record().SeasonPassOngoingTaskNextDate() <= now || forceRefresh ||
        static_cast<int>(activeOngoingTasks.size()) < FewestOngoingTasks)
        RefillFinishedOngoingTasks(activeOngoingTasks.empty() ? _config->maxOnGoingTaskCount
                                                              : _config->ongoingTaskRefilCount,
                                   _config->maxOnGoingTaskCount);
    // Joined last, because the two calls above replace or extend only their own lists.
    activeAllTasks = activeDailyTasks;
    activeAllTasks.insert(activeAllTasks.end(), activeOngoingTasks.begin(), activeOngoingTasks.end());
    return activeAllTasks;
}

SeasonTasksController::TaskList SeasonTasksController::CreateNewDailyTasks(int count)
{
    TaskList daily;
    // One draw per difficulty comes before the top-up, so a count below three does not shorten the
    // list. These draws must precede the erase below: GetRandomTask prefers tasks without a
    // record, which keeps the previous set from coming straight back.
    for (const TaskDifficulty difficulty : {TaskDifficulty::Easy, TaskDifficulty::Normal, TaskDifficulty::Difficult}) {
        if (auto task = GetRandomTask(difficulty, true))
            daily.push_back(std::move(task));
    }
    for (const auto& [difficulty, pool] : _dailyTaskDict) {
        for (const auto& task : pool)
            Record().UserTaskDataDic.erase(task->SeasonPassTaskId);
    }
    // The first draw that yields nothing ends the loop, which keeps it from running forever; the
    // set may then stay below the count.
    while (static_cast<int>(daily.size()) < count) {
        auto task = GetRandomTask(static_cast<TaskDifficulty>(Random::Shared().Next(3)), true);
        if (!task)
            break;
        daily.push_back(std::move(task));
    }
    Record().SeasonPassDailyTaskStartDate = Now().Date();
    for (const auto& task : daily) {
        _service->SaveSeasonTask(task->SeasonPassTaskId, 0, false);
        // The erase above also dropped targets drawn in the first pass; ProductId() draws one
        // again where the record has none.
        _service->UpdateSeasonTaskProductId(task->SeasonPassTaskId, task->ProductId(), false);
        LogStart(*task);
    }
    _service->Save();
    // Level tasks are counted only after the whole set has its records, since this can finish a
    // task and raise its events.
    for (const auto& task : daily)
        CountLevelReached(task);
    return activeDailyTasks = daily;
}

// Finished tasks start again from zero and keep their place in the list; new ones are then added
// after them.
SeasonTasksController::TaskList SeasonTasksController::RefillFinishedOngoingTasks(int count, int maximum)
{
    for (const auto& task : activeOngoingTasks) {
        if (task->isDone()) {
            task->SetCurrentCount(0);
            _service->SaveSeasonTask(task->SeasonPassTaskId, -1, true);
        }
    }
    if (maximum >= 0 && count >= 1) {
        int added = 0;
        // Step j adds a task only when the list holds fewer than j. With three tasks, a count of 2
        // and a maximum of 8, steps 1 to 3 add nothing, steps 4 and 5 add one each, and the loop
        // stops there.
        for (int j = 1;; ++j) {
            if (static_cast<int>(activeOngoingTasks.size()) < j) {
                const auto task = GetRandomTaskUnContained(false);
                if (!task)
                    break;
                // The pick may have been claimed in an earlier round and still have its record.
                // Left claimed, it would be skipped by LoadTasks.
                task->SetCurrentCount(0);
                task->SetIsClaimed(false);
                _service->SaveSeasonTask(task->SeasonPassTaskId, 0, true);
                activeOngoingTasks.push_back(task);
                ++added;
                LogStart(*task);
                CountLevelReached(task);
            }
            if (j > maximum || added >= count)
                break;
        }
    }
    // The next refill is timed from now, even when nothing was added.
    Record().SetSeasonPassOngoingTaskNextDate(Now().AddMinutes(_config->taskAutoRefillMinute));
    _service->Save();
    return activeOngoingTasks;
}

// Only a difficulty with no pool falls back to Normal. For a random kind the draw also stores its
// target, which creates the task's record.
Ptr<SeasonTaskData> SeasonTasksController::GetRandomTask(TaskDifficulty difficulty, bool isDaily)
{
    const Pools& pools = isDaily ? _dailyTaskDict : _ongoingTaskDict;
    auto pool = pools.find(difficulty);
    if (pool == pools.end())
        pool = pools.find(TaskDifficulty::Normal);
    if (pool == pools.end() || pool->second.empty())
        return nullptr;
    TaskList candidates;
    for (const auto& task : pool->second) {
        if (!Record().UserTaskDataDic.contains(task->SeasonPassTaskId))
            candidates.push_back(task);
    }
    // Once each task of the pool has a record, repeats are allowed rather than returning nothing.
    if (candidates.empty())
        candidates = pool->second;
    auto choice = PickFrom(candidates);
    // A random task that finds nothing to draw could never be done, and would show no name: another kind comes
    // instead, for a placing task as for a stocking one.
    const DB::TaskCode type = choice->TaskTypeEnum();
    if ((type == StockRandomProduct && !SetRandomUnlockedProductId(*choice)) ||
        (type == PlaceRandomFurniture && !SetRandomUnlockedFurnitureId(*choice))) {
        // The replacement comes from the same candidates; if they are all random kinds, the result
        // is null.
        TaskList others;
        std::ranges::copy_if(candidates, std::back_inserter(others), [](const auto& task) {
            const DB::TaskCode kind = task->TaskTypeEnum();
            return kind != StockRandomProduct && kind != PlaceRandomFurniture;
        });
        choice = PickFrom(others);
    }
    return choice;
}

// Goes by the active list, not the records, so tasks claimed earlier can return. Difficulties are
// pooled together, so one with more tasks is picked more often. No target is drawn here;
// ProductId() does that when first asked.
Ptr<SeasonTaskData> SeasonTasksController::GetRandomTaskUnContained(bool isDaily)
{
    const TaskList& active = isDaily ? activeDailyTasks : activeOngoingTasks;
    TaskList candidates;
    for (const auto& [difficulty, pool] : isDaily ? _dailyTaskDict : _ongoingTaskDict) {
        for (const auto& task : pool) {
            if (!Contains(active, task))
                candidates.push_back(task);
        }
    }
    return PickFrom(candidates);
}

// On failure nothing is stored and no record is made. A boutique of 0 or less on the task lifts
// the boutique limit, and a product with boutique 0 fits any task.
bool SeasonTasksController::SetRandomUnlockedProductId(SeasonTaskData& task)
{
    const auto [min, max] = OrderTimeWindow(task);
    const int boutique = task.BoutiqueId();
    const auto player = UserDataService::Instance();
    std::vector<Ptr<DB::Product>> candidates;
    if (player) {
        for (const auto& [id, product] : player->ProductList()) {
            // Only what the player has designed: a product open by level alone would have to be designed first.
            if (product->OrderTime >= min && product->OrderTime <= max && player->HasUserUnlockItem(*product) &&
                (boutique <= 0 || product->BoutiqueId == 0 || product->BoutiqueId == boutique))
                candidates.push_back(product);
        }
    }
    if (candidates.empty()) {
        Log::Warning("no unlock product count: 0\nmin: {}, max:{}", min, max);
        return false;
    }
    const auto& product = candidates[Random::Shared().Next(static_cast<int>(candidates.size()))];
    // The field takes the item id, not the product's own id; SeasonTaskItem::GoBtnAction looks the
    // product up by item.
    task.UserTaskData()->ProductId = product->ItemId;
    return true;
}

bool SeasonTasksController::SetRandomUnlockedFurnitureId(SeasonTaskData& task)
{
    const int boutique = task.BoutiqueId();
    const auto player = UserDataService::Instance();
    std::vector<Ptr<DB::Furniture>> candidates;
    if (player) {
        // Only a piece that the player has bought once, which unlocks it for good.
        for (const auto& furniture : player->FurnitureList()) {
            if (player->HasUserUnlockItem(*furniture) &&
                (boutique <= 0 || furniture->BoutiqueId == 0 || furniture->BoutiqueId == boutique))
                candidates.push_back(furniture);
        }
    }
    if (candidates.empty()) {
        Log::Warning("no unlock furniture count: 0");
        return false;
    }
    // Furniture shares the field with stocked items, so its value can only be read together with
    // the task's type.
    task.UserTaskData()->ProductId =
        candidates[Random::Shared().Next(static_cast<int>(candidates.size()))]->FurnitureId;
    return true;
}

// False means the task was already done and nothing changed. The count is not capped: with a
// target of 3, adding 5 to 2 stores 7. The new count is saved before callbacks and listeners run.
bool SeasonTasksController::ProgressTasks(const Ptr<SeasonTaskData>& task, int progress,
                                          const std::function<void(const Ptr<SeasonTaskData>&)>& onProgressTask,
                                          const std::function<void(int)>& onTaskFinished)
{
    if (task->isDone())
        return false;
    task->UserTaskData()->Current += progress;
    _service->Save();
    if (onProgressTask)
        onProgressTask(task);
    OnTaskProgress.Raise(task);
    // The check at the top turned away finished tasks, so this is the step that crosses the
    // target, and completion is not reported again on later calls.
    if (task->isDone()) {
        Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats(
            fmt::format("SeasonPass_{}TaskComplete_{}_{}", task->isDailyTask ? "Daily" : "Ongoing", Level(),
                        task->SeasonPassTaskId));
        OnTaskDone.Raise();
        if (onTaskFinished)
            onTaskFinished(task->XP);
    }
    return true;
}

void SeasonTasksController::SetTaskClaimed(int id, bool isClaimed)
{
    // A copy, so that a listener which reloads the active lists cannot disturb the loop.
    const TaskList tasks = activeAllTasks;
    for (const auto& task : tasks) {
        // A task already claimed is skipped, so claiming it twice does not pay its XP twice.
        if (task->SeasonPassTaskId != id || task->isClaimed())
            continue;
        task->SetIsClaimed(isClaimed);
        ProgressTasks(task, -1);
        if (ProgressSeasonPoints)
            ProgressSeasonPoints(task->XP);
    }
    _service->Save();
}

SeasonTasksController::TaskList SeasonTasksController::LoadALLTasks()
{
    // Counts, claims and drawn targets are all lost here. The daily start and next refill dates
    // stay, so a later LoadActiveTasks still goes by them.
    Record().UserTaskDataDic.clear();
    activeDailyTasks.clear();
    activeOngoingTasks.clear();
    activeAllTasks.clear();
    // Every task of the file is on its list; only a random one that has nothing to draw is left out of the whole.
    for (const auto& task : _allTasks) {
        (task->isDailyTask ? activeDailyTasks : activeOngoingTasks).push_back(task);
        const DB::TaskCode type = task->TaskTypeEnum();
        if ((type == StockRandomProduct && !SetRandomUnlockedProductId(*task)) ||
            (type == PlaceRandomFurniture && !SetRandomUnlockedFurnitureId(*task)))
            continue;
        activeAllTasks.push_back(task);
    }
    for (const auto& task : activeAllTasks)
        _service->SaveSeasonTask(task->SeasonPassTaskId, 0, false);
    _service->Save();
    // Runs on the finished list, after the records are reset and saved, so level tasks count up
    // from zero.
    for (const auto& task : activeAllTasks)
        CountLevelReached(task);
    return activeAllTasks;
}

}
