#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/time/Recurrence.h"

class IUserDataLookup;

namespace Korrin::Models::DB {

/// A contest in which players enter a look or a boutique and vote on those of others.
class Contest : public Vessa::Data::ActiveRecord<Contest> {
public:
    static const SQLite::TableMapping& Schema();

    int ContestId = 0;
    std::string Title;
    std::string Detail;
    std::string VoteDescription;
    std::string ImageKeywords;
    std::string ContestType;
    std::string Classification;
    DateTime StartTime;
    DateTime EndTime;
    /// Seconds since 1970, as is EndTimestamp.
    int64_t StartTimestamp = 0;
    int64_t EndTimestamp = 0;
    /// The days after which the contest comes back, each run under an id of its own (RunId); 0 for one that runs once.
    int RepeatDays = 0;
    int MaxVoting = 0;
    int MaxVotingPerPlayer = 0;
    int AlreadyVoted = 0;
    /// "item", "coin" or "gem", as are the other reward types.
    std::string RewardParticipantType;
    int RewardParticipantValue = 0;
    std::string RewardGoodType;
    int RewardGoodValue = 0;
    std::string RewardGreatType;
    /// For an item, its id.
    int RewardGreatValue = 0;
    std::string RewardExtra;
    int ParticipantResultPercent = 0;
    int GoodResultPercent = 0;
    int GreatResultPercent = 0;
    int TopLowValue = 0;
    int TopMidValue = 0;
    int TopHighValue = 0;
    int TopLowGems = 0;
    int TopMidGems = 0;
    int TopHighGems = 0;
    std::string TableName;
    int BasePercent = 0;
    int ReqKey = 0;
    int RewardKey = 0;
    int RewardCoins = 0;
    int UnlockCoins = 0;
    int UnlockGems = 0;
    std::string RewardItemName;
    /// Not stored: that the reward item's files are known to be on the device.
    bool _IsContestDownloaded = false;
    int UnlockLevel = 0;
    std::string Brand;
    std::string RewardItemBg;
    int OptionalZoomLevel = 0;
    int OptionalRotateAngle = 0;
    int MaxVoteLevel = 0;
    int MaxLevel = 0;
    int RequireCharacterId = 0;
    int MultiAvatar1 = 0;
    int MultiAvatar2 = 0;
    int MultiAvatar3 = 0;
    int MultiAvatar4 = 0;
    /// The earlier contest whose pictures it uses; 0 for none.
    int RerunChallengeId = 0;
    int MoodboardBgId = 0;
    int FashionBgId = 0;
    int BundleId = 0;

    // Not stored: what the contest feature learns while the game runs.
    bool FinalRoundStarted = false;
    /// So large that the voting time is estimated at its shortest until the server has told.
    float AverageVotedCount = 9999999;
    bool IsBlackListed = false;
    bool IsContestRewardDownloaded = false;
    bool IsContestBGDownloaded = false;

    bool IsFashionContest() const { return ContestType == "sn_fashion"; }
    bool IsBoutiqueContest() const { return ContestType == "sn_boutique"; }
    bool IsMakeupContest() const { return ContestType == "sn_makeup"; }
    bool IsDailyContest() const { return ContestType == "sn_daily"; }
    bool IsClientContest() const { return ContestType == "sn_client"; }
    bool IsMultiplexContest() const { return ContestType == "sn_multiplex"; }

    int MinVotingHours() const { return 12; }
    int MaxVotingHours() const { return IsDailyContest() ? 18 : 48; }
    int EarlyRoundHours() const { return IsDailyContest() ? 2 : 8; }
    int FinalRoundHours() const { return IsDailyContest() ? 6 : 12; }

    /// The row of the game data that the contest is, or a run of: its requirements, its downloads.
    int RowId() const;
    /// Which run of its row the contest is: 0 for the row's own dates.
    int64_t RunNumber() const;
    int ActualContestId() const { return RerunChallengeId >= 1 ? RerunChallengeId : RowId(); }
    std::string MoodboardBg() const { return fmt::format("Contest/moodboard/{}.png", ActualContestId()); }
    std::string FashionBg() const { return fmt::format("Contest/fashion/{}.png", ActualContestId()); }
    std::string MoodboardIcon() const { return fmt::format("Contest/moodboard/icon/{}.png", ActualContestId()); }
    std::string TipImage() const { return fmt::format("Contest/tip/{}.png", ActualContestId()); }
    std::string MoodboardPath() const { return "Images/2x/" + MoodboardBg(); }
    std::string FashionPath() const { return "Images/2x/" + FashionBg(); }
    std::string MoodboardIconPath() const { return "Images/2x/" + MoodboardIcon(); }
    std::string TipImagePath() const { return "Images/2x/" + TipImage(); }
    std::string RewardItemBgPath() const { return fmt::format("ExtraTextures/{}", RewardItemBg); }
    /// Looked up once it is found, and kept.
    Ptr<Item> GetRewardItem(IUserDataLookup& userDataService) const;

    // Kept in the preferences.
    std::string ContestTopTenKey() const { return fmt::format("contest_{}_top_ten", ContestId); }
    int FirstViewGameTime() const;
    void SetFirstViewGameTime(int gameTime);
    bool IsViewed() const { return FirstViewGameTime() != 0; }
    /// Asking counts: each of these is true the first time only.
    bool CanShowEnterTip();
    bool CanShowVoteTip();

    /// The contest's row in the calendar of runs.
    DatedRow Dated() const;
    /// The contest of that run of the row: the row's own with the run's id and dates, and nothing of what the game
    /// learnt of the row while it ran.
    static Ptr<Contest> RunOf(const Contest& row, const DatedRun& run);

private:
    mutable Ptr<Item> _rewardItem;
};

}
