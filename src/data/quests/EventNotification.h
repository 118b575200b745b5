#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A text that is posted as a local notification at a local date and time.
class EventNotification : public Vessa::Data::ActiveRecord<EventNotification> {
public:
    static const SQLite::TableMapping& Schema();

    int EventNotificationId = 0;
    DateTime EventDate;
    std::string EventText;

    /// Seconds since 1970.
    int EventDateStamp() const;
};

}
