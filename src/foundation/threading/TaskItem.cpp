/*
 * Builds tasks from routines and answers for the nodes that name them. A node holds only weak
 * pointers, so its methods lock the task first and fall back to false, 0 or no action once it is
 * gone.
 */
#include "foundation/threading/TaskItem.h"

#include "foundation/diagnostics/GeneratedFrom.h"
#include "foundation/threading/UIThreadDispatcher.h"

namespace Vessa::Threading {

TaskItem::TaskItem(Routine task, std::source_location place)
    : TaskItem(std::move(task), UIThreadDispatcher::Instance()->YieldSliceCount.load(), place)
{
}

TaskItem::TaskItem(Routine task, int yieldSliceCount, std::source_location place)
    : YieldSliceCount(yieldSliceCount), _task(task.KeepOwner()), _place(place)
{
}

std::string TaskItem::CallStack() const
{
    return Diagnostics::GeneratedFrom(_place);
}

bool TaskNode::IsActive() const
{
    const auto item = _item.Lock();
    // Both flags are needed, since a task removed before its turn never becomes finished.
    return item && !item->Finished() && !item->_removed;
}

int TaskNode::YieldSliceCount() const
{
    const auto item = _item.Lock();
    return item ? item->YieldSliceCount.load() : 0;
}

void TaskNode::SetYieldSliceCount(int count) const
{
    if (const auto item = _item.Lock())
        item->YieldSliceCount = count;
}

}
