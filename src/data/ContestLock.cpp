#include "data/ContestLock.h"

#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/time/Clock.h"

namespace ContestLock {

namespace {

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
    return unlock && contests &&
           Clock::UtcNow() - unlock->LastSubmitedGameTime.Get() < contests->MaxDressupObjCountdownTime();
}

int LastContestId(UnlockTypeEnum type, int unlockId)
{
    const auto unlock = FindUnlock(type, unlockId);
    return unlock ? unlock->LastSubmitedContestId.Get() : 0;
}

}
