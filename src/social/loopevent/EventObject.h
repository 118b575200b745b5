#pragma once

#include "runtime/formats/Json.h"
#include "social/loopevent/EventRecords.h"

namespace Vessa::Orbly::LoopEvent {

/// One event with one of its schedules, and the event's JSON texts decoded.
class EventObject : public Object {
public:
    EventObject(Ptr<::Orbly::Models::DB::EventInfo> info, Ptr<::Orbly::Models::DB::EventSchedule> schedule);

    int EventInfoId() const { return _info->EId; }
    int EventSchId() const { return _schedule->EsId; }
    const std::string& Title() const { return _info->ETitle; }
    const std::string& Content() const { return _info->EContent; }
    const std::string& Desc() const { return _info->EDesc; }
    const Json& InfoDetail() const { return _detail; }
    const Json& Condition() const { return _condition; }
    const std::string& ResetType() const { return _schedule->ResetType; }
    /// Null when the prize text holds no list under "prize".
    const Json& PrizeList() const { return _prizeList; }

    /// Whole hours left in the schedule's window at that moment of the server's clock; 0 or less when it is not
    /// running.
    int RemainHour(DateTime nowTime) const;
    bool IsActiveEvent(DateTime nowTime) const { return RemainHour(nowTime) > 0; }

private:
    Ptr<::Orbly::Models::DB::EventInfo> _info;
    Ptr<::Orbly::Models::DB::EventSchedule> _schedule;
    Json _detail;
    Json _periodInfo;
    Json _condition;
    Json _prize;
    Json _prizeList;
};

}
