#pragma once

/// How a step of one of the game's own modules (path-finding, animation) went.
enum class VessaAiTaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };
