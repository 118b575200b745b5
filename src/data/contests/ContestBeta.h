#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// The earlier, shorter form of the contest table. Nothing creates, fills or reads it; it keeps that table's layout.
class ContestBeta : public Vessa::Data::ActiveRecord<ContestBeta> {
public:
    static const SQLite::TableMapping& Schema();

    int ContestId = 0;
    std::string Title;
    std::string Detail;
    std::string ContestType;
    DateTime StartTime;
    DateTime EndTime;
    /// Seconds since 1970, as is EndTimestamp.
    int StartTimestamp = 0;
    int EndTimestamp = 0;
    int MaxVoting = 0;
    int MaxVotingPerPlayer = 0;
    int AlreadyVoted = 0;
    std::string RewardParticipantType;
    int RewardParticipantValue = 0;
    std::string RewardGoodType;
    int RewardGoodValue = 0;
    std::string RewardGreatType;
    int RewardGreatValue = 0;
    std::string RewardExtra;
    int GoodResultPercent = 0;
    int GreatResultPercent = 0;
    std::string TableName;
    int BasePercent = 0;
    int ReqKey = 0;
    int RewardKey = 0;
    int RewardCoins = 0;
    int UnlockCoins = 0;
    int UnlockGems = 0;
    std::string RewardItemName;
    int UnlockLevel = 0;
    std::string Brand;
    int MoodboardBgId = 0;
    int FashionBgId = 0;
    int LastUpdate = 0;

    /// Unlike a contest's, its pictures are named by their own ids.
    std::string MoodboardBg() const { return fmt::format("Contest/moodboard/{}.png", MoodboardBgId); }
    std::string FashionBg() const { return fmt::format("Contest/fashion/{}.png", FashionBgId); }
};

}
