// TODO: not built yet

#include "features/contests/ContestService.h"

#include "data/user/UserUnlockItem.h"
#include "runtime/time/Clock.h"

namespace Korrin::Services {

TimeSpan ContestService::DressupObjectTimeRemaining(const Ptr<DB::UserUnlockItem>& unlock) const
{
    if (!unlock)
        return {};
    const TimeSpan left = unlock->LastSubmitedGameTime.Get() + MaxDressupObjCountdownTime() - Clock::UtcNow();
    return left < TimeSpan{} ? TimeSpan{} : left;
}

}
