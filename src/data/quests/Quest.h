#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A quest, when it is offered and what it gives.
class Quest : public Vessa::Data::ActiveRecord<Quest> {
public:
    static const SQLite::TableMapping& Schema();

    int QuestId = 0;
    std::string Code;
    int RequiredLevel = 0;
    int MinVipLevel = 0;
    int MaxVipLevel = 0;
    /// Days since the installation.
    int MinDays = 0;
    int MaxDays = 0;
    int RewardGem = 0;
    int RewardCoin = 0;
    int RewardTickets = 0;
    int RewardXp = 0;
    int RewardBooster = 0;
    std::string UnlockType;
    int UnlockId = 0;
    std::string Title;
    std::string Description;
    std::string Hashtags;
    /// A slideshow; 0 for none.
    int OpenDialogId = 0;
    int CloseDialogId = 0;
    int QuestOwnerId = 0;
    int BoutiqueId = 0;
    DateTime StartTime;
    DateTime EndTime;
    /// Hours; 0 or less for none.
    float Duration = 0;
    bool ShowRewardItem = false;
    int ShopperAction = 0;
    int ShopperId = 0;
    int ShopperBoutiqueId = 0;
    float ShopperDuration = 0;
    DateTime ShopperEndDate;
    int QuestEventId = 0;

    bool IsDurationQuest() const { return Duration > 0; }
    bool IsQuestEvent() const { return QuestEventId > 0; }
    bool IsTimeLimitQuest() const { return EndTime != DateTime::MinValue(); }
    bool IsTimeTriggeredQuest() const { return StartTime != DateTime::MinValue(); }
    TimeSpan DurationTimeSpan() const;
    /// How long its event lasts; zero without one.
    TimeSpan QuestEventTimeSpan() const;
};

}
