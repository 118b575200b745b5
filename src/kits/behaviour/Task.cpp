/*
 * Passes a node's start, tick and reset on to a task's own callbacks.
 */
#include "kits/behaviour/Task.h"

#include "runtime/reflection/Describe.h"

namespace Ai {

void Task::Start(Mind& mind)
{
    _mind = &mind;
    OnStart();
}

ActionResult Task::Execute(Mind&)
{
    // Indexed by `TaskStatus`, whose numbers differ from those of `ActionResult`: `Running` is 3
    // there and 1 here.
    static constexpr std::array results{ActionResult::None, ActionResult::Failure, ActionResult::Success,
                                        ActionResult::Running};
    return results.at(static_cast<size_t>(OnUpdate()));
}

void Task::Reset(Mind& mind)
{
    _mind = &mind;
    OnReset();
}

}

DESCRIBE(Ai::Task)
{
    Base<Ai::Node>();
}
