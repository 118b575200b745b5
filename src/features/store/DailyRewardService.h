#pragma once

#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/Property.h"
#include "runtime/time/DateTime.h"

#include <functional>
#include <vector>

class UserDataService;

namespace Korrin::Services {

/// A once-a-day reward: a running day count and the time of the last claim, both in the player's settings, and the
/// rows that each day grants. A claim grants the rows of its day into the save in one commit, and only once that
/// commit is on the disk does the day count move on. Main thread only.
class DailyRewardService : public Object, public Observable {
public:
    enum class DailyRewardType { COIN, GEM, PRODUCT, LOOK, WALLPAPER, FLOOR_TILE, FURNITURE, POSE };

    struct DailyReward {
        /// The day count whose claim grants it.
        int date = 1;
        DailyRewardType type = DailyRewardType::COIN;
        /// The rewarded product, look, wallpaper, floor tile, piece of furniture or pose; unused for coins and gems.
        int id = 0;
        int amount = 0;
    };

    explicit DailyRewardService(Ptr<UserDataService> userDataService);

    /// Filled by whoever offers the reward; empty at first.
    std::vector<DailyReward> DailyRewardList;

    /// The day's reset, in UTC.
    static constexpr int ResetHour = 15;

    /// Keeps the callback; once the server's time has come it is called at once with the result of a claim. Before
    /// that, nothing is claimed and the callback is not called.
    void Init(std::function<void(bool)> initFinishAction);

    /// Whether a claim would be granted now, by the server's clock once it has come (else the device's): more than a
    /// day since the last claim, or a claim made before the reset hour of its day, with that reset passed since.
    bool CanGetReward() const;
    /// Claims the next day: grants its rows, counts the day and notes the time. False, with nothing changed, before
    /// the server's time has come, when no claim is due, or when the save could not take the grant.
    bool GetDailyReward();

    /// 0 before the first claim.
    static int DayCount();
    /// The minimum date before the first claim.
    static DateTime LastClaim();
    /// The server's present time, which a claim is stamped with.
    static DateTime CurrentTime();
    /// The rows of that day.
    std::vector<DailyReward> RewardsOfDay(int day) const;

private:
    Ptr<UserDataService> _userDataService;
    std::function<void(bool)> _InitFinishAction;
};
DESCRIBE_ENUM(DailyRewardService::DailyRewardType, COIN, GEM, PRODUCT, LOOK, WALLPAPER, FLOOR_TILE, FURNITURE, POSE)

}
