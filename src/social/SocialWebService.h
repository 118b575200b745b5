#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Social {

/// The social server: profiles, clubs and its clock. The builders give a request for the caller to commit;
/// an action without one is reached through `Request`.
class SocialWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;

    SocialWebService();

    Call ActionGetServerTime(Handler handler) { return Request("actionGetServerTime", {}, std::move(handler)); }
    Call ActionGetUserProfilesByUserId(std::string gameName, std::string userIds, std::string platform,
                                       std::string gameVersion, std::string updateTime, Handler handler)
    {
        return Request("actionGetUserProfilesByUserId", {gameName, userIds, platform, gameVersion, updateTime},
                       std::move(handler));
    }

    // These take one table of texts.
    Call ActionGetUserProfile_1(const Json& parms, Handler handler)
    {
        return Request("actionGetUserProfile_1", {parms}, std::move(handler));
    }
    Call ActionUpdateUserProfile_1(const Json& parms, Handler handler)
    {
        return Request("actionUpdateUserProfile_1", {parms}, std::move(handler));
    }
    Call ActionChangeClubPosition_1(const Json& parms, Handler handler)
    {
        return Request("actionChangeClubPosition_1", {parms}, std::move(handler));
    }
    Call ActionTest(const Json& str, Handler handler) { return Request("actionTest", {str}, std::move(handler)); }
};

}
