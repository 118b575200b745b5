#pragma once

namespace Ai {
enum class ActionResult;
enum class TaskStatus;
}

/// How a step of one of the game's own modules (path-finding, animation) went.
enum class VessaAiTaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

Ai::ActionResult ToActionResult(VessaAiTaskStatus status);
Ai::TaskStatus ToTaskStatus(VessaAiTaskStatus status);
