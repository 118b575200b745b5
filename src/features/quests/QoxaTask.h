#pragma once

#include "data/quests/Quest.h"
#include "data/quests/Task.h"
#include "data/user/UserTask.h"

namespace Korrin::Services {

/// A task that the player has been given: its definition, its quest's, and the player's progress. The rows are shared
/// with the data layer, and only the quest service changes them.
class QoxaTask : public Object {
public:
    QoxaTask(Ptr<DB::Task> task, Ptr<DB::Quest> quest, Ptr<DB::UserTask> userTask)
        : TaskInfo(std::move(task)), QuestInfo(std::move(quest)), UserTask(std::move(userTask))
    {
    }

    const Ptr<DB::Task> TaskInfo;
    const Ptr<DB::Quest> QuestInfo;
    const Ptr<DB::UserTask> UserTask;

    /// The definition's id, and the player's row's; 0 without the row.
    int TaskId() const { return TaskInfo ? TaskInfo->TaskId : 0; }
    int GetTaskId() const { return UserTask ? UserTask->TaskId : 0; }
    DB::TaskCode TaskType() const { return TaskInfo ? TaskInfo->Type() : DB::TaskCode::None; }
    int GetRequireCount() const { return TaskInfo ? TaskInfo->VariableN : 0; }
    int GetFulFill() const { return UserTask ? UserTask->FulfillCount : 0; }
    int SkipGems() const { return TaskInfo ? TaskInfo->SkipCostGem : 0; }
    /// Every task may be skipped for its gems.
    static constexpr bool CanSkipByGems() { return true; }
    int PrereqTaskId() const { return TaskInfo ? TaskInfo->PrereqTaskId : 0; }
    bool HavePrereqTask() const { return PrereqTaskId() > 0; }
    /// Never without the player's row, whatever the definition says.
    bool IsTaskFinish() const { return TaskInfo && UserTask && UserTask->State.Get() == DB::UserTask::Finished; }

    /// False when its quest is tied to another boutique.
    bool CountsIn(int boutiqueId) const { return QuestInfo->BoutiqueId < 1 || QuestInfo->BoutiqueId == boutiqueId; }
};

}
