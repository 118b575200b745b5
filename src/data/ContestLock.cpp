/*
 * Looks up the player's unlock row and works out from it whether the last contest entry is still
 * too recent, and which contest it was.
 */
#include "data/ContestLock.h"

#include "data/IUserDataLookup.h"
#include "data/RowServices.h"
#include "data/user/UserUnlockItem.h"
#include "runtime/time/Clock.h"

namespace ContestLock {

namespace {

constexpr TimeSpan ShortestLock(30 * TimeSpan::TicksPerDay);

Ptr<DB::UserUnlockItem> FindUnlock(UnlockTypeEnum type, int unlockId)
{
    const auto service = IUserDataLookup::Instance();
    return service ? service->getUserUnlockItemByUnlockId(type, unlockId) : nullptr;
}

}

bool IsLocked(UnlockTypeEnum type, int unlockId)
{
    const auto unlock = FindUnlock(type, unlockId);
    const auto& contestLockTime = RowServices::Get().ContestLockTime;
    // An unset function and one that returns nothing both give 30 days.
    const TimeSpan lockTime = (contestLockTime ? contestLockTime() : std::nullopt).value_or(ShortestLock);
    // An entry exactly lockTime old no longer locks, nor does a missing row.
    return unlock && Clock::UtcNow() - unlock->LastSubmitedGameTime.Get() < lockTime;
}

int LastContestId(UnlockTypeEnum type, int unlockId)
{
    const auto unlock = FindUnlock(type, unlockId);
    return unlock ? unlock->LastSubmitedContestId.Get() : 0;
}

}
