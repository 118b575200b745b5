/*
 * Names the event schedule model and declares its actions to the DataModel base.
 */
#include "social/loopevent/EventScheduleSystemWebService.h"

namespace Vessa::WebService::Orbly {

// Semicolons part the actions, a colon ends each name and commas part the arguments. The literals
// join into one text, so each separator must stand inside them.
constexpr auto Actions =
    "actionGetEvent:app,platform,eventLastUpdate,eventScheduleLastUpdate;actionGetServerTime:;actionGetAllEvent:;"
    "actionGetEventByApp:app;"
    "actionAddEventInfo:title,content,desc,app,platform,eventInfo,enable,versionType,versionInfo,challengeFunction,"
    "condition,prize;"
    "actionUpdateEventInfo:eid,title,content,desc,app,platform,eventInfo,enable,versionType,versionInfo,"
    "challengeFunction,condition,prize;"
    "actionAddEventSchedule:eventId,startDate,endDate,enable,periodType,periodInfo,resetType;"
    "actionUpdateEventSchedule:esid,eid,startDate,endDate,enable,periodType,periodInfo,resetType";

EventScheduleSystemWebService::EventScheduleSystemWebService()
    : DataModel("Vessa_Orbly_EventScheduleSystem", "", Actions)
{
}

}
