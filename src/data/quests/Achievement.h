#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// An achievement of the platform's game service.
class Achievement : public Vessa::Data::ActiveRecord<Achievement> {
public:
    static const SQLite::TableMapping& Schema();

    int AchievementId = 0;
    std::string TriggerType;
    /// The level to reach, or the quest to complete.
    int VariableN = 0;
    std::string AchievementName;
    std::string Description;
    int ListOrder = 0;
    std::string GoogleAchievementIdStr;

    // The values of TriggerType.
    static constexpr const char* TriggerLevelUp = "level_up";
    static constexpr const char* TriggerQuestComplete = "quest_complete";
};

}
