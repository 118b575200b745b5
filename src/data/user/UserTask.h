/*
 * Holds a task's state and counters as observable properties that are mapped to columns. State is
 * saved as text, so changing one of the literals below would leave rows already saved with a value
 * that no longer matches its constant.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How far the player is with a task of a quest.
class UserTask : public Vessa::Data::ActiveRecord<UserTask>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int TaskId = 0;
    DistinctProperty<std::string> State{this, "State"};
    DistinctProperty<int> FulfillCount{this, "FulfillCount"};
    DistinctProperty<int> SuccessAssistTaskCount{this, "SuccessAssistTaskCount"};

    // The values of State.
    static constexpr const char* Hidden = "hidden";
    static constexpr const char* NotAccepted = "not_accepted";
    static constexpr const char* NewTask = "new_task";
    static constexpr const char* Started = "started";
    static constexpr const char* Finished = "finished";
};

}
