#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How far the player is with a quest.
class UserQuest : public Vessa::Data::ActiveRecord<UserQuest>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int QuestId = 0;
    DistinctProperty<std::string> State{this, "State"};
    DistinctProperty<DateTime> EndTime{this, "EndTime"};
    DistinctProperty<DateTime> LastUpdateGameTime{this, "LastUpdateGameTime"};

    // The values of State.
    static constexpr const char* NewQuest = "new_quest";
    static constexpr const char* Started = "started";
    static constexpr const char* Finished = "finished";
    static constexpr const char* Rewarded = "rewarded";
    static constexpr const char* FinishWithoutStart = "finish_without_start";
    static constexpr const char* Outdated = "outdated";

    /// Stamps the row with the time in UTC and saves it.
    void UpdateLastUpdateGameTime();
};

}
