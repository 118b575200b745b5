#pragma once

#include "data/UnlockType.h"

/// What was entered in a contest cannot be entered again for a while.
namespace ContestLock {

bool IsLocked(UnlockTypeEnum type, int unlockId);
/// 0 when it has never been entered.
int LastContestId(UnlockTypeEnum type, int unlockId);

}
