/*
 * Builds the requests for reading and managing events and their schedules. Each method passes its
 * action's name and arguments to the DataModel base and returns the request, which the caller
 * still has to commit. The names and the order of arguments must agree with the action list that
 * the constructor hands to the base.
 */
#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Orbly {

/// The social server's recurring events and their schedules. The management actions are declared for the server's
/// own tools; the game sends only the first two. Each action has a builder with its arguments in order and one with a
/// ready table of them; neither commits.
class EventScheduleSystemWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;
    /// The arguments of an action as a table, by their names.
    struct Conditions {
        // A type of its own keeps the overloads apart: for ActionGetEventByApp, a bare Json table
        // would have the same signature as the single `app` argument.
        Json Values;
    };

    // Hands the action list to the base, so a new action needs an entry there as well as its
    // builders here.
    EventScheduleSystemWebService();

    // The values go by position, not by name. All are Json, so the compiler does not notice two
    // that are swapped.
    Call ActionGetEvent(Json app, Json platform, Json eventLastUpdate, Json eventScheduleLastUpdate, Handler handler)
    {
        return Request("actionGetEvent", {app, platform, eventLastUpdate, eventScheduleLastUpdate}, std::move(handler));
    }
    // The table's keys are the argument names from the action list, such as `app` and
    // `eventLastUpdate`.
    Call ActionGetEvent(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetEvent", std::move(handler), conditions.Values);
    }
    // The action takes no arguments, hence the empty list; its entry in the action list has
    // nothing after the colon.
    Call ActionGetServerTime(Handler handler) { return Request("actionGetServerTime", {}, std::move(handler)); }
    Call ActionGetServerTime(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetServerTime", std::move(handler), conditions.Values);
    }
    Call ActionGetAllEvent(Handler handler) { return Request("actionGetAllEvent", {}, std::move(handler)); }
    Call ActionGetAllEvent(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetAllEvent", std::move(handler), conditions.Values);
    }
    Call ActionGetEventByApp(Json app, Handler handler)
    {
        return Request("actionGetEventByApp", {app}, std::move(handler));
    }
    Call ActionGetEventByApp(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetEventByApp", std::move(handler), conditions.Values);
    }
    // Twelve values in the order of the action list. A new argument has to be added at the same
    // place in the list, in the parameters and in the braces.
    Call ActionAddEventInfo(Json title, Json content, Json desc, Json app, Json platform, Json eventInfo, Json enable,
                            Json versionType, Json versionInfo, Json challengeFunction, Json condition, Json prize,
                            Handler handler)
    {
        return Request("actionAddEventInfo",
                       {title, content, desc, app, platform, eventInfo, enable, versionType, versionInfo,
                        challengeFunction, condition, prize},
                       std::move(handler));
    }
    Call ActionAddEventInfo(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionAddEventInfo", std::move(handler), conditions.Values);
    }
    // The same twelve values as for adding, with the event's id in front, which shifts each of
    // them by one place.
    Call ActionUpdateEventInfo(Json eid, Json title, Json content, Json desc, Json app, Json platform, Json eventInfo,
                               Json enable, Json versionType, Json versionInfo, Json challengeFunction, Json condition,
                               Json prize, Handler handler)
    {
        return Request("actionUpdateEventInfo",
                       {eid, title, content, desc, app, platform, eventInfo, enable, versionType, versionInfo,
                        challengeFunction, condition, prize},
                       std::move(handler));
    }
    Call ActionUpdateEventInfo(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionUpdateEventInfo", std::move(handler), conditions.Values);
    }
    // The event's id is called `eventId` here but `eid` in the update below, so a table made for
    // one action does not fit the other.
    Call ActionAddEventSchedule(Json eventId, Json startDate, Json endDate, Json enable, Json periodType,
                                Json periodInfo, Json resetType, Handler handler)
    {
        return Request("actionAddEventSchedule",
                       {eventId, startDate, endDate, enable, periodType, periodInfo, resetType}, std::move(handler));
    }
    Call ActionAddEventSchedule(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionAddEventSchedule", std::move(handler), conditions.Values);
    }
    // Takes two ids, the schedule's first and then its event's; swapping them still compiles.
    Call ActionUpdateEventSchedule(Json esid, Json eid, Json startDate, Json endDate, Json enable, Json periodType,
                                   Json periodInfo, Json resetType, Handler handler)
    {
        return Request("actionUpdateEventSchedule",
                       {esid, eid, startDate, endDate, enable, periodType, periodInfo, resetType}, std::move(handler));
    }
    Call ActionUpdateEventSchedule(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionUpdateEventSchedule", std::move(handler), conditions.Values);
    }
};

}
