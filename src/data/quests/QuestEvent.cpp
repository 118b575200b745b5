/*
 * Binds quest events to the quest_event table; a quest points to its event by quest_event_id and
 * takes the shared time limit from duration.
 */
#include "data/quests/QuestEvent.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& QuestEvent::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"quest_event_id", &QuestEvent::QuestEventId, PrimaryKey},
        {"quest_event_name", &QuestEvent::QuestEventName},
        {"duration", &QuestEvent::Duration},
    };
    static const SQLite::TableMapping Table("quest_event", Columns);
    return Table;
}

}
