#include "data/ContestLock.h"

#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/time/Clock.h"

namespace ContestLock {

namespace {

constexpr TimeSpan ShortestLock(30 * TimeSpan::TicksPerDay);

Ptr<DB::UserUnlockItem> FindUnlock(UnlockTypeEnum type, int unlockId)
{
    const auto service = UserDataService::Instance();
    return service ? service->getUserUnlockItemByUnlockId(type, unlockId) : nullptr;
}

}

bool IsLocked(UnlockTypeEnum type, int unlockId)
{
    const auto unlock = FindUnlock(type, unlockId);
    const auto contests = GameServices::Contests();
    const TimeSpan lockTime = contests ? contests->MaxDressupObjCountdownTime() : ShortestLock;
    return unlock && Clock::UtcNow() - unlock->LastSubmitedGameTime.Get() < lockTime;
}

int LastContestId(UnlockTypeEnum type, int unlockId)
{
    const auto unlock = FindUnlock(type, unlockId);
    return unlock ? unlock->LastSubmitedContestId.Get() : 0;
}

}
