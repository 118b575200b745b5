#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Orbly {

/// The social server's recurring events and their schedules. The management actions are declared for the server's
/// own tools; the game sends only the first two.
class EventScheduleSystemWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;

    EventScheduleSystemWebService();

    Call ActionGetEvent(Json app, Json platform, Json eventLastUpdate, Json eventScheduleLastUpdate, Handler handler)
    {
        return ActionGetEvent(Json::Table({{"app", app},
                                           {"platform", platform},
                                           {"eventLastUpdate", eventLastUpdate},
                                           {"eventScheduleLastUpdate", eventScheduleLastUpdate}}),
                              std::move(handler));
    }
    Call ActionGetEvent(const Json& conditions, Handler handler)
    {
        return GetModelRequest("actionGetEvent", std::move(handler), conditions);
    }
    Call ActionGetServerTime(Handler handler) { return ActionGetServerTime(Json::Table(), std::move(handler)); }
    Call ActionGetServerTime(const Json& conditions, Handler handler)
    {
        return GetModelRequest("actionGetServerTime", std::move(handler), conditions);
    }
    Call ActionGetAllEvent(Handler handler) { return GetModelRequest("actionGetAllEvent", std::move(handler)); }
    Call ActionGetEventByApp(Json app, Handler handler)
    {
        return GetModelRequest("actionGetEventByApp", std::move(handler), Json::Table({{"app", app}}));
    }
};

}
