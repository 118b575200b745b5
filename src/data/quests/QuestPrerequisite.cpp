/*
 * Binds prerequisites to the quest_prerequisite table. A quest may have several rows, since
 * quest_id is indexed but is not the key; pre_type tells how pre_value is to be read.
 */
#include "data/quests/QuestPrerequisite.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& QuestPrerequisite::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"quest_prerequisite_id", &QuestPrerequisite::QuestPrerequisiteId, AutoKey},
        {"quest_id", &QuestPrerequisite::QuestId, Indexed},
        {"pre_type", &QuestPrerequisite::PreType, Indexed},
        {"pre_value", &QuestPrerequisite::PreValue},
    };
    static const SQLite::TableMapping Table("quest_prerequisite", Columns);
    return Table;
}

}
