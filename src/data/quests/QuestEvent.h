#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A group of quests that share a time limit.
class QuestEvent : public Vessa::Data::ActiveRecord<QuestEvent> {
public:
    static const SQLite::TableMapping& Schema();

    int QuestEventId = 0;
    std::string QuestEventName;
    /// Hours and tenths.
    float Duration = 0;
};

}
