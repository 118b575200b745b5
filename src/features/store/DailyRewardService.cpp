#include "features/store/DailyRewardService.h"

#include "features/seasonpass/RewardData.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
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

/// The claims' record lives in the save, so that a claim and its rewards are one commit; before a save is open, and for
/// a save that an older game left, the preferences hold it.
Ptr<UserDataService> Save()
{
    const auto player = UserDataService::Instance();
    return player && player->HasSave() ? player : nullptr;
}

std::string Stored(const char* key)
{
    const auto save = Save();
    return save ? save->GetSavedSetting(key, key) : UserConfigService::Instance()->GetString(key);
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
    return std::max(0, TryParseInt(Stored(UserConfigKey::DailyRewardDayCount)).value_or(0));
}

DateTime DailyRewardService::LastClaim()
{
    return DateTime::TryParse(Stored(UserConfigKey::LastRecieveDailyRewardDate)).value_or(DateTime::MinValue());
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
    // The day is counted in the commit that pays it: counted apart, a kill between the two paid it again.
    const bool stored = SeasonPass::StoreClaim(
        [&] {
            for (const DailyReward& reward : rewards)
                SeasonPass::RewardClaims(GrantedAs(reward.type), reward.id, reward.amount,
                                         TransactionPlace::DAILY_REWARD, SeasonPass::GrantScope::Full);
            if (const auto save = Save()) {
                const auto keep = [&](const char* key, const std::string& value) {
                    save->SetSavedSetting(key, key, value);
                };
                keep(UserConfigKey::DailyRewardDayCount, std::to_string(day));
                keep(UserConfigKey::LastRecieveDailyRewardDate, CurrentTime().ToString("yyyy-MM-dd HH:mm:ss"));
            }
        },
        {});
    if (!stored)
        return false;
    if (!Save())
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
