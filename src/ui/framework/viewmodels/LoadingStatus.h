#pragma once

#include "runtime/Enum.h"

/// How a call on the back end stands.
enum class LoadingStatus { IDLE, LOADING, SUCCESS, FAIL, EMPTY };
DESCRIBE_ENUM(LoadingStatus, IDLE, LOADING, SUCCESS, FAIL, EMPTY)
