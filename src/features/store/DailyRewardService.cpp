#include "features/store/DailyRewardService.h"

#include "features/seasonpass/RewardData.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"

#include <algorithm>

namespace Korrin::Services {
namespace {

SeasonPass::RewardType GrantedAs(DailyRewardService::DailyRewardType type)
{
    using enum DailyRewardService::DailyRewardType;
    using Kind = SeasonPass::RewardType;
    switch (type) {
    case COIN: return Kind::Cash;
    case GEM: return Kind::Gem;
    case PRODUCT: return Kind::Product;
    case LOOK: return Kind::Look;
    case WALLPAPER: return Kind::Wallpaper;
    case FLOOR_TILE: return Kind::FloorTile;
    case FURNITURE: return Kind::Furniture;
    case POSE: return Kind::Pose;
    }
    return Kind::None;
}

}

DailyRewardService::DailyRewardService(Ptr<UserDataService> userDataService)
    : _userDataService(std::move(userDataService))
{
}

void DailyRewardService::Init(std::function<void(bool)> initFinishAction)
{
    _InitFinishAction = std::move(initFinishAction);
    if (Vessa::GameTime::IsStartGameServerTimeReady() && _InitFinishAction)
        _InitFinishAction(GetDailyReward());
}

int DailyRewardService::DayCount()
{
    return std::max(0, UserConfigService::Instance()->GetInt(UserConfigKey::DailyRewardDayCount));
}

DateTime DailyRewardService::LastClaim()
{
    return UserConfigService::Instance()
        ->GetDateTime(UserConfigKey::LastRecieveDailyRewardDate)
        .value_or(DateTime::MinValue());
}

DateTime DailyRewardService::CurrentTime()
{
    // The running time rather than the time at start, so that a claim late in a long session is stamped when it was
    // made and not hours before, which would let it be repeated at once.
    return Vessa::GameTime::RunningServerTime().ToUniversalTime();
}

bool DailyRewardService::CanGetReward() const
{
    const DateTime last = LastClaim();
    // By the clock that stamps the claims: the device's may stand days away from the server's, and either way every
    // claim would be due at once.
    const DateTime now = Vessa::GameTime::IsStartGameServerTimeReady() ? CurrentTime() : Clock::UtcNow();
    if (now - last > TimeSpan::FromHours(24))
        return true;
    // A claim before the reset of its day is due again once that reset has come.
    const DateTime reset = last.Date() + TimeSpan::FromHours(ResetHour);
    return last.Hour() < ResetHour && now >= reset;
}

std::vector<DailyRewardService::DailyReward> DailyRewardService::RewardsOfDay(int day) const
{
    std::vector<DailyReward> rows;
    std::ranges::copy_if(DailyRewardList, std::back_inserter(rows),
                         [day](const DailyReward& reward) { return reward.date == day; });
    return rows;
}

bool DailyRewardService::GetDailyReward()
{
    if (!Vessa::GameTime::IsStartGameServerTimeReady() || !CanGetReward())
        return false;
    const int day = DayCount() + 1;
    const auto rewards = RewardsOfDay(day);
    const bool stored = SeasonPass::StoreClaim(
        [&] {
            for (const DailyReward& reward : rewards)
                SeasonPass::RewardClaims(GrantedAs(reward.type), reward.id, reward.amount,
                                         TransactionPlace::DAILY_REWARD, SeasonPass::GrantScope::Full);
        },
        {});
    if (!stored)
        return false;
    Vessa::IO::Preferences::Together([&] {
        const auto config = UserConfigService::Instance();
        config->SetInt(UserConfigKey::DailyRewardDayCount, day);
        config->SetDateTime(UserConfigKey::LastRecieveDailyRewardDate, CurrentTime());
    });
    Log::Info("The daily reward of day {} is claimed: {} rewards", day, rewards.size());
    RaisePropertyChanged("DayCount");
    return true;
}

}
