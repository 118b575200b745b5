/*
 * Binds a notification to the event_notification table and turns its local date into a Unix stamp.
 */
#include "data/quests/EventNotification.h"

#include "runtime/Numbers.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& EventNotification::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"event_notification_id", &EventNotification::EventNotificationId, AutoKey},
        {"event_date", &EventNotification::EventDate},
        {"event_text", &EventNotification::EventText},
    };
    static const SQLite::TableMapping Table("event_notification", Columns);
    return Table;
}

int EventNotification::EventDateStamp() const
{
    // Unix time counts from 1970 in UTC, so the local date is converted first; otherwise the stamp
    // would be off by the zone's offset.
    return Saturate(EventDate.ToUniversalTime().ToUnixSeconds());
}

}
