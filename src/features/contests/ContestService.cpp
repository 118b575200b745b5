// TODO: not built yet

#include "features/contests/ContestService.h"

#include "data/contests/Contest.h"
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

int ContestService::GetContestVotingHours(const DB::Contest& contest)
{
    return contest.IsDailyContest() ? 24 : 48;
}

std::string ContestService::GetContestEnterRemainingTime(const DB::Contest& contest)
{
    const TimeSpan left = contest.EndTime - Clock::UtcNow();
    if (left <= TimeSpan{})
        return "Soon";
    if (left.TotalDays() >= 1)
        return fmt::format("{}d{}h{}m", left.Days(), left.Hours(), left.Minutes());
    return fmt::format("{}h{}m{}s", left.Hours(), left.Minutes(), left.Seconds());
}

}
