#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A player level. The rewards of level 1 are what a new player starts with.
class LevelConfig : public Vessa::Data::ActiveRecord<LevelConfig> {
public:
    static const SQLite::TableMapping& Schema();

    int UserLevel = 0;
    /// The experience needed to leave this level.
    int RequireXp = 0;
    int RewardCoin = 0;
    int RewardGem = 0;
    int CustomersPerMinute = 0;
    std::string LevelUpMessage;
    int MaxViewsPerSession = 0;
    int VideoCashReward = 0;
    int VideoGemReward = 0;
    int MaxAssistCap = 0;
    float ChallengeCashMultiplier = 0;
    int BaseVoteCash = 0;
};

}
