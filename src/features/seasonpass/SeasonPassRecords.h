#pragma once

#include "data/economy/RewardType.h"
#include "engine/math/Color.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"
#include "runtime/time/DateTime.h"

#include <string>
#include <vector>

namespace SeasonPass {

class SeasonTaskData;
class UserData;

/// "SeasonPassConfig.json".
class SeasonPassConfig : public Object {
public:
    static constexpr const char* JsonName = "SeasonPassConfig.json";

    int currentSeasonID = 0;
    int dailyTaskPerDay = 0;
    /// Hours.
    int dailyTaskDuration = 0;
    int maxOnGoingTaskCount = 0;
    int ongoingTaskMinimumCount = 0;
    int ongoingTaskRefilCount = 0;
    int taskAutoRefillMinute = 0;
};

/// A season, from "SeasonPass.json".
class SeasonsData : public Object {
public:
    static constexpr const char* JsonName = "SeasonPass.json";

    int seasonID = -1;
    std::string seasonName;
    std::string ThemeColorHSVHex;
    std::string ThemeColorDarkHex;
    std::string TextColorDarkHex;
    DateTime startTime;
    DateTime endTime;
    /// A number with an optional "$".
    std::string price;
    std::string SKU;
    /// Where the boutique-bound tasks count; 0 or less for any boutique.
    int BoutiqueId = 0;
    /// The days after which the season comes back, with a record of its own; 0 for one that runs once.
    int RepeatDays = 0;
    /// Which run of it this is: 0 for its own dates. Not in the file.
    int64_t Occurrence = 0;

    /// In the game's culture; filled by SyncTime.
    std::string StartTimeString;
    std::string EndTimeString;
    void SyncTime();

    /// White for a text that is no colour.
    Color ThemeColorHSV() const;
    Color ThemeColorDark() const;
    Color TextColorDark() const;
};

/// A level of the ladder, from "SeasonPassLevel.json".
class SeasonLevelData : public Object {
public:
    static constexpr const char* JsonName = "SeasonPassLevel.json";

    int levelID = 0;
    int XPRequire = 0;
};

/// The player's entry for one reward slot.
class UserRewardData : public Object {
public:
    int RewardId = 0;
    SeasonPass::RewardState RewardState = RewardState::Locked;
};

/// The player's state of one task.
class UserTaskData : public Object {
public:
    int TaskId = 0;
    bool IsClaimed = false;
    /// Not clamped: it may pass the target.
    int Current = 0;
    /// The drawn product's item id, or the drawn furniture id; 0 for none.
    int ProductId = 0;
    /// Item ids already counted by a task that counts each item once.
    std::vector<int> StockList;
};

/// The player's record of one season.
class UserData : public Object {
public:
    int seasonPoints = 0;
    bool isSeasonPremium = false;
    /// The player has been shown that this season has begun.
    bool isSeasonWelcomed = false;
    DateTime SeasonPassDailyTaskStartDate;
    OrderedMap<int, Ptr<UserRewardData>> UserRewardDataDic;
    OrderedMap<int, Ptr<UserTaskData>> UserTaskDataDic;
    /// In the game's culture.
    std::string SeasonPassOngoingTaskNextDateStr;

    /// The next refill of the ongoing tasks. Never set, it is now, and stays so.
    DateTime SeasonPassOngoingTaskNextDate();
    void SetSeasonPassOngoingTaskNextDate(DateTime date);
};

/// A reward slot, from "SeasonPassReward.json". Free and premium slots of every season share the file.
class SeasonRewardData : public Object {
public:
    static constexpr const char* JsonName = "SeasonPassReward.json";

    int rewardID = 0;
    /// Carried only: a slot opens by its place in its list.
    int levelID = 0;
    int seasonID = 0;
    int productID = 0;
    int rewardAmount = 0;
    int skipLevelGems = 0;
    bool isPremium = false;
    SeasonPass::RewardType rewardType = RewardType::None;

    /// The player's entry in `record`, made when missing; the link is kept.
    Ptr<SeasonPass::UserRewardData> UserRewardData(UserData& record);
    /// The player's entry of the running season.
    Ptr<SeasonPass::UserRewardData> UserRewardData();
    SeasonPass::RewardState rewardState() { return UserRewardData()->RewardState; }
    void SetRewardState(SeasonPass::RewardState state) { UserRewardData()->RewardState = state; }

    /// Worked out once.
    const std::string& DisplayName();
    const std::string& Thumbnail();
    std::string BonusText() const;

    void Save() const;
    static Ptr<SeasonRewardData> Clone(const SeasonRewardData& data);

private:
    WeakPtr<SeasonPass::UserRewardData> _entry;
    std::optional<std::string> _displayName;
    std::optional<std::string> _thumbnail;
};

/// The parsed season files.
struct SeasonPassDB {
    Ptr<SeasonPassConfig> config;
    std::vector<Ptr<SeasonsData>> seasonPassSeasonsData;
    std::vector<Ptr<SeasonLevelData>> seasonLevels;
    std::vector<Ptr<SeasonTaskData>> seasonTasks;
    /// Every slot of the reward file, of every season, in the file's order.
    std::vector<Ptr<SeasonRewardData>> seasonRewards;
    std::vector<Ptr<SeasonRewardData>> freeSeasonRewards;
    std::vector<Ptr<SeasonRewardData>> premiumSeasonRewards;

    static std::vector<Ptr<SeasonRewardData>> SplitRewardsAsPremium(const std::vector<Ptr<SeasonRewardData>>& mainData,
                                                                    bool isPremium);
};

/// The running season.
class SeasonPassData : public Object {
public:
    Ptr<SeasonsData> seasonData;
    std::vector<Ptr<SeasonRewardData>> freeRewards;
    std::vector<Ptr<SeasonRewardData>> premiumRewards;
    std::vector<Ptr<SeasonTaskData>> seasonTasks;
    std::vector<Ptr<SeasonLevelData>> seasonLevels;
    int seasonId = -1;
    std::vector<Ptr<SeasonTaskData>> activeTasks;

    int totalXPRequire() const;
    /// Whole days to the end, toward zero: negative once the end has passed by a full day.
    int daysLeft() const;
    TimeSpan TimeLeft() const;
};

}
