/*
 * Translates the game's task status into two enums of the behaviour kit.
 */
#include "characters/VessaAiTaskStatus.h"

#include "kits/behaviour/Task.h"

Ai::ActionResult ToActionResult(VessaAiTaskStatus status)
{
    switch (status) {
    case VessaAiTaskStatus::Failure: return Ai::ActionResult::Failure;
    case VessaAiTaskStatus::Success: return Ai::ActionResult::Success;
    case VessaAiTaskStatus::Running: return Ai::ActionResult::Running;
    default: return Ai::ActionResult::None;
    }
}

Ai::TaskStatus ToTaskStatus(VessaAiTaskStatus status)
{
    // Keeps the number, 3 for Running, so both enums must number their states alike.
    return static_cast<Ai::TaskStatus>(status);
}
