/*
 * Declares the player's votes, submission, ranking and reward in a contest as an observable row.
 * What changes while the contest runs is held in properties tied to this object.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// The player's record of one contest.
class UserContest : public Vessa::Data::ActiveRecord<UserContest>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    // A plain field, since it identifies the row. It is the contest's id and not an automatic
    // number, so it must be set before the row is stored; two rows left at 0 would share a key.
    int ContestId = 0;
    DistinctProperty<int> VotedCount{this, "VotedCount"};
    DistinctProperty<int> SubmittedCount{this, "SubmittedCount"};
    DistinctProperty<std::string> SubmittedPath{this, "SubmittedPath"};
    /// 1 once the reward has been given.
    DistinctProperty<int> Rewarded{this, "Rewarded"};
    DistinctProperty<int> Ranking{this, "Ranking"};
    DistinctProperty<int> TotalUser{this, "TotalUser"};
    /// Seconds since 1970, as is ContestLastUpdate.
    DistinctProperty<int> UserLastUpdate{this, "UserLastUpdate"};
    DistinctProperty<int> ContestLastUpdate{this, "ContestLastUpdate"};
    DistinctProperty<int> ServerRecordId{this, "ServerRecordId"};
    DistinctProperty<std::string> Meta{this, "Meta"};
};

}
