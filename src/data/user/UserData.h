#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "foundation/binding/NotifyPropertyBase.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// The player's counters: the one row of the save that nearly everything reads. Change it on the main thread only,
/// and the currencies only through UserDataService.
class UserData : public Vessa::Data::ActiveRecord<UserData>, public Observable, public NotifyPropertyBase {
public:
    static const SQLite::TableMapping& Schema();

    int UserId = 0;
    DistinctProperty<int> UserCoin{this, "UserCoin"};
    DistinctProperty<int> UserGem{this, "UserGem"};
    DistinctProperty<int> UserXp{this, "UserXp"};
    DistinctProperty<int> UserLevel{this, "UserLevel"};
    /// Gathered in total.
    DistinctProperty<int> UserVIP_Pt{this, "UserVIP_Pt"};
    DistinctProperty<int> UserVIP_Level{this, "UserVIP_Level"};
    /// Seconds of play, as last saved.
    DistinctProperty<float> GameTime{this, "GameTime"};
    /// When GameTime was last saved, in UTC.
    DistinctProperty<DateTime> SignOutTime{this, "SignOutTime"};
    DistinctProperty<bool> IsFirstLaunch{this, "IsFirstLaunch"};
    DistinctProperty<int> UserKey{this, "UserKey"};
    DistinctProperty<int> UserMaxKey{this, "UserMaxKey"};
    DistinctProperty<std::string> DeviceId{this, "DeviceId"};
    DistinctProperty<int> UserTicket{this, "UserTicket"};
    DistinctProperty<DateTime> NextMysteryBoxDate{this, "NextMysteryBoxDate"};
    DistinctProperty<DateTime> NextVoteTicketDate{this, "NextVoteTicketDate"};
    DistinctProperty<DateTime> NextCleanupTicketDate{this, "NextCleanupTicketDate"};
    DistinctProperty<DateTime> NextSpendGemTicketDate{this, "NextSpendGemTicketDate"};
    DistinctProperty<int> MysteryBoxPick{this, "MysteryBoxPick"};
    DistinctProperty<std::string> PreviousVersion{this, "PreviousVersion"};
    DistinctProperty<int> SuccessfulAssistCount{this, "SuccessfulAssistCount"};
    DistinctProperty<bool> BoughtStylishStashBefore{this, "BoughtStylishStashBefore"};
    DistinctProperty<int> StashGem{this, "StashGem"};
    DistinctProperty<int> CurrentStylishStashId{this, "CurrentStylishStashId"};
    /// A JSON array of ids.
    DistinctProperty<std::string> StylishStashBoughtIdList{this, "StylishStashBoughtIdList"};
    DistinctProperty<DateTime> LastStylishStashStartDate{this, "LastStylishStashStartDate"};
    DistinctProperty<int> EventGrowthFundTier{this, "EventGrowthFundTier"};
    /// A JSON array with a number for each level of the fund.
    DistinctProperty<std::string> EventGrowthFundClaimedRewards{this, "EventGrowthFundClaimedRewards"};

    // Not stored.
    DistinctProperty<bool> IsCheating{this, "IsCheating"};
    DistinctProperty<int> UserContestCount{this, "UserContestCount"};
};

}
