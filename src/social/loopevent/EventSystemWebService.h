/*
 * Builds the requests for the recurring events' actions and hands each one back to its caller.
 * Each action comes in two overloads: one puts its arguments into a list for Request, the other
 * passes a ready table to GetModelRequest, and both take over the handler. The object adds no
 * fields of its own, so a builder leaves nothing behind for the next call. Nothing is sent until
 * the caller commits the returned request, which leaves time to set an error handler on it first.
 */
#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Orbly {

/// The player's part in the social server's recurring events: entries, challenges and rankings. The declared order of
/// the arguments differs between the actions (the device before the platform in one, after it in another), and only
/// the values travel, in that order. Each action has a builder with its arguments in order and one with a ready table
/// of conditions; neither commits.
class EventSystemWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;
    /// The arguments of an action as a table, by their names.
    struct Conditions {
        // Passed on as it stands: the builders check neither the names nor the values in it.
        Json Values;
    };

    EventSystemWebService();

    // Every argument is a Json, so the compiler does not notice two of them changing places. This
    // action and the next take the app and no event id, since they concern the player's ranks
    // across events.
    Call ActionGetUserRankingRel(Json deviceUniqueId, Json app, Json platform, Json lastesUpdate, Handler handler)
    {
        return Request("actionGetUserRankingRel", {deviceUniqueId, app, platform, lastesUpdate}, std::move(handler));
    }
    Call ActionFinishResetFromClient(Json deviceUniqueId, Json app, Json platform, Json resetedEid, Handler handler)
    {
        return Request("actionFinishResetFromClient", {deviceUniqueId, app, platform, resetedEid}, std::move(handler));
    }
    // Both overloads of this action take two arguments, so the type of the first picks between
    // them: a Json travels as the event id, a Conditions as the whole table. A bare table passed
    // as a Json would be sent as the id.
    Call ActionResetEventData(Json eid, Handler handler)
    {
        return Request("actionResetEventData", {eid}, std::move(handler));
    }
    // The platform comes before the device here and in ActionUploadChallengePic. In the other
    // actions that take both, the device comes first.
    Call ActionRegEventUser(Json eid, Json platform, Json deviceUniqueId, Json userName, Json userPic, Json userData,
                            Handler handler)
    {
        return Request("actionRegEventUser", {eid, platform, deviceUniqueId, userName, userPic, userData},
                       std::move(handler));
    }
    Call ActionUpdateEventUser(Json eid, Json deviceUniqueId, Json platform, Json userName, Json userPic, Json userData,
                               Handler handler)
    {
        return Request("actionUpdateEventUser", {eid, deviceUniqueId, platform, userName, userPic, userData},
                       std::move(handler));
    }
    Call ActionGetTopUser(Json eid, Json platform, Json topCount, Handler handler)
    {
        return Request("actionGetTopUser", {eid, platform, topCount}, std::move(handler));
    }
    Call ActionCurrentFive(Json eid, Json deviceUniqueId, Json platform, Handler handler)
    {
        return Request("actionCurrentFive", {eid, deviceUniqueId, platform}, std::move(handler));
    }
    Call ActionCheckRanking(Json eid, Json deviceUniqueId, Json platform, Handler handler)
    {
        return Request("actionCheckRanking", {eid, deviceUniqueId, platform}, std::move(handler));
    }
    // The one action that takes a schedule's id, esid, beside the event's id.
    Call ActionChallenge(Json eid, Json esid, Json deviceUniqueId, Json platform, Json challengeData, Json picData,
                         Handler handler)
    {
        return Request("actionChallenge", {eid, esid, deviceUniqueId, platform, challengeData, picData},
                       std::move(handler));
    }
    Call ActionUploadChallengePic(Json eid, Json platform, Json deviceUniqueId, Json pic, Handler handler)
    {
        return Request("actionUploadChallengePic", {eid, platform, deviceUniqueId, pic}, std::move(handler));
    }

    // From here on come the table forms. The action's name must stay the same text as in the list
    // form above, or the two overloads would reach different actions.
    Call ActionGetUserRankingRel(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetUserRankingRel", std::move(handler), conditions.Values);
    }
    Call ActionFinishResetFromClient(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionFinishResetFromClient", std::move(handler), conditions.Values);
    }
    Call ActionResetEventData(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionResetEventData", std::move(handler), conditions.Values);
    }
    Call ActionRegEventUser(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionRegEventUser", std::move(handler), conditions.Values);
    }
    Call ActionUpdateEventUser(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionUpdateEventUser", std::move(handler), conditions.Values);
    }
    Call ActionGetTopUser(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetTopUser", std::move(handler), conditions.Values);
    }
    Call ActionCurrentFive(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionCurrentFive", std::move(handler), conditions.Values);
    }
    Call ActionCheckRanking(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionCheckRanking", std::move(handler), conditions.Values);
    }
    Call ActionChallenge(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionChallenge", std::move(handler), conditions.Values);
    }
    Call ActionUploadChallengePic(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionUploadChallengePic", std::move(handler), conditions.Values);
    }
};

}
