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

    int TaskId() const { return TaskInfo->TaskId; }
    DB::TaskCode TaskType() const { return TaskInfo->Type(); }
    int GetRequireCount() const { return TaskInfo->VariableN; }
    int GetFulFill() const { return UserTask->FulfillCount; }
    int SkipGems() const { return TaskInfo->SkipCostGem; }
    /// Every task may be skipped for its gems.
    static constexpr bool CanSkipByGems() { return true; }
    bool HavePrereqTask() const { return TaskInfo->PrereqTaskId > 0; }
    bool IsTaskFinish() const { return UserTask->State.Get() == DB::UserTask::Finished; }

    /// False when its quest is tied to another boutique.
    bool CountsIn(int boutiqueId) const { return QuestInfo->BoutiqueId < 1 || QuestInfo->BoutiqueId == boutiqueId; }
};

}
