#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// Something that must be done before a quest is offered.
class QuestPrerequisite : public Vessa::Data::ActiveRecord<QuestPrerequisite> {
public:
    static const SQLite::TableMapping& Schema();

    int QuestPrerequisiteId = 0;
    int QuestId = 0;
    std::string PreType;
    int PreValue = 0;

    bool IsTypeQuest() const { return PreType == "quest"; }
};

}
