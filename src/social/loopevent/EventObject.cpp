/*
 * Joins an event with one schedule and works out how many hours its window still has. The
 * constructor decodes the JSON texts once, and RemainHour then reads the decoded period on each
 * call.
 */
#include "social/loopevent/EventObject.h"

#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "social/orbly/GlobalData.h"

#include <cmath>

namespace Vessa::Orbly::LoopEvent {

// Both pointers must be set. The members are initialised in the order of their declaration, so
// `_info` and `_schedule` must stay declared before the Json members that read through them.
EventObject::EventObject(Ptr<::Orbly::Models::DB::EventInfo> info, Ptr<::Orbly::Models::DB::EventSchedule> schedule)
    : _info(std::move(info)), _schedule(std::move(schedule)), _detail(GlobalData::GetJsonData(_info->EInfo)),
      _periodInfo(GlobalData::GetJsonData(_schedule->PeriodInfo)),
      _condition(GlobalData::GetJsonData(_info->Condition)), _prize(GlobalData::GetJsonData(_info->Prize))
{
    if (_prize["prize"].IsList())
        _prizeList = _prize["prize"];
}

int EventObject::RemainHour(DateTime nowTime) const
{
    if (nowTime < _schedule->StartDate)
        return -1;
    const auto number = [this](std::string_view key) { return TryParseInt(_periodInfo[key].ToString()); };
    const auto startHour = number("start_hour"), endHour = number("end_hour");
    if (!startHour || !endHour)
        return -1;

    const std::string& kind = _schedule->PeriodType;
    // One unbroken window, from the start hour on the first date to the end hour on the last. Part
    // hours round up: 1.5 hours left gives 2, while half an hour past the end gives 0.
    if (kind == "continue") {
        const DateTime start = _schedule->StartDate.Date().AddHours(*startHour);
        const DateTime end = _schedule->EndDate.Date().AddHours(*endHour);
        Log::Info("Event window {} to {}, {}h to {}h", start.ToString(), end.ToString(), *startHour, *endHour);
        if (nowTime < start)
            return -1;
        return static_cast<int>(std::ceil(static_cast<float>((end - nowTime).TotalHours())));
    }
    if (kind != "continue_in_week" && kind != "daily_start")
        return -1;
    const auto startWeek = number("start_week"), endWeek = number("end_week");
    if (!startWeek || !endWeek)
        return -1;
    const int a = *startWeek, b = *endWeek, c = *startHour, d = *endHour;
    const int e = static_cast<int>(nowTime.DayOfWeek());
    const int f = nowTime.Hour();
    // When the first weekday is the later number, the range runs over the week's end: 5 to 1
    // covers 5, 6, 0 and 1.
    const bool inWeek = a <= b ? a <= e && e <= b : e >= a || e <= b;
    if (!inWeek)
        return -1;
    // On a single weekday the end hour is excluded: with hours 10 to 20, 18:30 gives 2 and 20:00
    // gives -1.
    if (a == b)
        return c <= f && f < d ? d - f : -1;
    if (kind == "daily_start")
        return -1;
    // The end hour itself passes this test on the last day, but the sum below then gives 0, which
    // is not active.
    if ((e == a && f < c) || (e == b && f > d))
        return -1;
    // Adding 7 keeps the day count from going negative. For a window from day 5 to day 1 ending at
    // 20, day 6 at 18 gives 2 * 24 + 20 - 18 = 50.
    return (((b - e) % 7 + 7) % 7) * 24 + d - f;
}

}
