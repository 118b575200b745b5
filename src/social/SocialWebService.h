/*
 * Builds the requests to the social server, two ways for each action. One overload takes the
 * values one by one and passes them to Request in order; the other passes a table of named values
 * to GetModelRequest. Both pick the action by its name as text, which must match an entry of the
 * list given to the constructor. The compiler checks neither these names nor the order of the many
 * string arguments, so a slip shows only at run time. The handler is moved into the request, and
 * the builders keep no state of their own.
 */
#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Social {

/// The social server: profiles, clubs and its clock. The builders give a request for the caller to commit.
class SocialWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;

    /// The arguments of an action as a table, by their names.
    struct Conditions {
        // The wrapping struct gives the table overload a type of its own. With a bare Json, the
        // two forms of ActionTest and of the "_1" actions would have the same signature. The keys
        // are the argument names of the action list, such as "gameName", and nothing here checks
        // them.
        Json Values;
    };

    // Passes the action list to the base class; the builders below rely on it for their names.
    SocialWebService();

    // Each action by its arguments in their declared order, and by a ready table of them. The actions whose names end
    // in "_1" take one table of texts, "parms".
    Call ActionGetUserProfile(const std::string& gameName, const std::string& userId, const std::string& deviceUniqueId,
                              const std::string& facebookId, const std::string& updateTime, const std::string& platform,
                              const std::string& gameVersion, Handler handler)
    {
        // Values go by position: the third one, deviceUniqueId, belongs to the third declared
        // name. Moving a value here without moving its name in the list would send it under
        // another name.
        return Request("actionGetUserProfile",
                       {gameName, userId, deviceUniqueId, facebookId, updateTime, platform, gameVersion},
                       std::move(handler));
    }
    Call ActionGetUserProfile(const Conditions& conditions, Handler handler)
    {
        // The table carries its own names, so order does not matter. Note that the handler comes
        // before the values here, but after them in Request.
        return GetModelRequest("actionGetUserProfile", std::move(handler), conditions.Values);
    }
    // Here updateTime comes last, after the platform and version, while ActionGetUserProfile has
    // it before them. All are strings, so a mix-up still compiles.
    Call ActionGetUserProfilesByUserId(const std::string& gameName, const std::string& userIds,
                                       const std::string& platform, const std::string& gameVersion,
                                       const std::string& updateTime, Handler handler)
    {
        // userIds is a single string, so a caller with several ids has to put them into one text;
        // this builder adds no separator.
        return Request("actionGetUserProfilesByUserId", {gameName, userIds, platform, gameVersion, updateTime},
                       std::move(handler));
    }
    Call ActionGetUserProfilesByUserId(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetUserProfilesByUserId", std::move(handler), conditions.Values);
    }
    // The longest list, fifteen strings in a row. The level is passed as text too, so the caller
    // converts the number first.
    Call ActionUpdateUserProfile(const std::string& gameName, const std::string& userId, const std::string& userName,
                                 const std::string& userLevel, const std::string& statusMessage,
                                 const std::string& contactInfo, const std::string& profilePictureUrl,
                                 const std::string& clubId, const std::string& clubPosition,
                                 const std::string& clubTitle, const std::string& wearingList,
                                 const std::string& faceAnimationAssetPath, const std::string& bodyAnimationAssetPath,
                                 const std::string& platform, const std::string& gameVersion, Handler handler)
    {
        // The three club values sit between the picture and the wearing list: clubId is the eighth
        // value, clubPosition the ninth and clubTitle the tenth.
        return Request("actionUpdateUserProfile",
                       {gameName, userId, userName, userLevel, statusMessage, contactInfo, profilePictureUrl, clubId,
                        clubPosition, clubTitle, wearingList, faceAnimationAssetPath, bodyAnimationAssetPath, platform,
                        gameVersion},
                       std::move(handler));
    }
    Call ActionUpdateUserProfile(const Conditions& conditions, Handler handler)
    {
        // With this many arguments the named form is easier to keep right, since each value stands
        // beside its key.
        return GetModelRequest("actionUpdateUserProfile", std::move(handler), conditions.Values);
    }
    Call ActionCreateClub(const std::string& gameName, const std::string& userId, const std::string& clubName,
                          const std::string& platform, const std::string& gameVersion, Handler handler)
    {
        // The user comes before the club's name, and no club id is passed, unlike in the actions
        // on an existing club.
        return Request("actionCreateClub", {gameName, userId, clubName, platform, gameVersion}, std::move(handler));
    }
    Call ActionCreateClub(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionCreateClub", std::move(handler), conditions.Values);
    }
    Call ActionGetClubMemberList(const std::string& gameName, const std::string& clubId, const std::string& platform,
                                 const std::string& gameVersion, Handler handler)
    {
        // Works on the club alone: no user id is passed, so the request does not say who is
        // asking.
        return Request("actionGetClubMemberList", {gameName, clubId, platform, gameVersion}, std::move(handler));
    }
    Call ActionGetClubMemberList(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetClubMemberList", std::move(handler), conditions.Values);
    }
    Call ActionGetClubPendingUserList(const std::string& gameName, const std::string& clubId,
                                      const std::string& platform, const std::string& gameVersion, Handler handler)
    {
        // Takes the same values as ActionGetClubMemberList; only the action's name tells the two
        // requests apart.
        return Request("actionGetClubPendingUserList", {gameName, clubId, platform, gameVersion}, std::move(handler));
    }
    Call ActionGetClubPendingUserList(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetClubPendingUserList", std::move(handler), conditions.Values);
    }
    Call ActionGetClubInfo(const std::string& gameName, const std::string& clubId, const std::string& platform,
                           const std::string& gameVersion, Handler handler)
    {
        // Again the same four values as the two member lists, so one Conditions table can serve
        // all three actions.
        return Request("actionGetClubInfo", {gameName, clubId, platform, gameVersion}, std::move(handler));
    }
    Call ActionGetClubInfo(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetClubInfo", std::move(handler), conditions.Values);
    }
    Call ActionUpdateClubInfo(const std::string& gameName, const std::string& clubId, const std::string& clubName,
                              const std::string& clubDescription, const std::string& clubPoint,
                              const std::string& platform, const std::string& gameVersion, Handler handler)
    {
        // The club's id picks it, and the name after it is the value to store. clubPoint is passed
        // as text, like the other fields.
        return Request("actionUpdateClubInfo",
                       {gameName, clubId, clubName, clubDescription, clubPoint, platform, gameVersion},
                       std::move(handler));
    }
    Call ActionUpdateClubInfo(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionUpdateClubInfo", std::move(handler), conditions.Values);
    }
    Call ActionRequestJoinClub(const std::string& gameName, const std::string& userId, const std::string& clubId,
                               const std::string& platform, const std::string& gameVersion, Handler handler)
    {
        // The user comes before the club. Both ids are strings, so swapping them would go
        // unnoticed by the compiler.
        return Request("actionRequestJoinClub", {gameName, userId, clubId, platform, gameVersion}, std::move(handler));
    }
    Call ActionRequestJoinClub(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionRequestJoinClub", std::move(handler), conditions.Values);
    }
    Call ActionRejectJoinClub(const std::string& gameName, const std::string& userId, const std::string& clubId,
                              const std::string& platform, const std::string& gameVersion, Handler handler)
    {
        // The same values as in ActionRequestJoinClub. The userId is the second value in both, and
        // the club the third.
        return Request("actionRejectJoinClub", {gameName, userId, clubId, platform, gameVersion}, std::move(handler));
    }
    Call ActionRejectJoinClub(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionRejectJoinClub", std::move(handler), conditions.Values);
    }
    Call ActionJoinClub(const std::string& gameName, const std::string& userId, const std::string& clubId,
                        const std::string& position, const std::string& platform, const std::string& gameVersion,
                        Handler handler)
    {
        // The fourth value is declared as "position" here, while ActionLeaveClub calls its own
        // "clubPosition".
        return Request("actionJoinClub", {gameName, userId, clubId, position, platform, gameVersion},
                       std::move(handler));
    }
    Call ActionJoinClub(const Conditions& conditions, Handler handler)
    {
        // The key for the position is "position" in this table; a table made for ActionLeaveClub
        // has "clubPosition" instead and does not fit unchanged.
        return GetModelRequest("actionJoinClub", std::move(handler), conditions.Values);
    }
    Call ActionLeaveClub(const std::string& gameName, const std::string& userId, const std::string& clubId,
                         const std::string& clubPosition, bool isKicked, const std::string& platform,
                         const std::string& gameVersion, Handler handler)
    {
        // isKicked is passed as a bool, not as text like its neighbours. It stands fifth, between
        // the position and the platform.
        return Request("actionLeaveClub", {gameName, userId, clubId, clubPosition, isKicked, platform, gameVersion},
                       std::move(handler));
    }
    Call ActionLeaveClub(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionLeaveClub", std::move(handler), conditions.Values);
    }
    Call ActionSearchClub(const std::string& gameName, const std::string& clubName, int limit,
                          const std::string& lastEvaluatedKey, const std::string& platform,
                          const std::string& gameVersion, Handler handler)
    {
        // The limit is passed as a number. It stands between two strings, so leaving it out or
        // moving it is caught by the compiler.
        return Request("actionSearchClub", {gameName, clubName, limit, lastEvaluatedKey, platform, gameVersion},
                       std::move(handler));
    }
    Call ActionSearchClub(const Conditions& conditions, Handler handler)
    {
        // The keys include "limit" and "lastEvaluatedKey" besides the club's name, spelled as in
        // the action list.
        return GetModelRequest("actionSearchClub", std::move(handler), conditions.Values);
    }
    Call ActionChangeClubPosition(const std::string& gameName, const std::string& leaderUserId,
                                  const std::string& memberUserId, const std::string& leaderClubPosition,
                                  const std::string& memberClubPosition, const std::string& platform,
                                  const std::string& gameVersion, Handler handler)
    {
        // Both pairs put the leader first: the two user ids, then the two positions. Swapping the
        // members of one pair only would give each user the other's position.
        return Request(
            "actionChangeClubPosition",
            {gameName, leaderUserId, memberUserId, leaderClubPosition, memberClubPosition, platform, gameVersion},
            std::move(handler));
    }
    Call ActionChangeClubPosition(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionChangeClubPosition", std::move(handler), conditions.Values);
    }
    // The value is any Json, despite the name str. The braces make it the one argument of the
    // action, even when it is a table itself.
    Call ActionTest(const Json& str, Handler handler) { return Request("actionTest", {str}, std::move(handler)); }
    Call ActionTest(const Conditions& conditions, Handler handler)
    {
        // Here the value sits under the key "str" in the table, whereas the other overload takes
        // it bare.
        return GetModelRequest("actionTest", std::move(handler), conditions.Values);
    }
    Call ActionGetClubList(const std::string& gameName, int limit, const std::string& platform,
                           const std::string& version, Handler handler)
    {
        // The last argument is declared as "version" for this action, not "gameVersion" as in the
        // other club actions.
        return Request("actionGetClubList", {gameName, limit, platform, version}, std::move(handler));
    }
    Call ActionGetClubList(const Conditions& conditions, Handler handler)
    {
        // A table for this action therefore needs the key "version"; one filled for
        // ActionGetClubInfo has "gameVersion".
        return GetModelRequest("actionGetClubList", std::move(handler), conditions.Values);
    }
    Call ActionGetChatRoomHistory(const std::string& gameName, const std::string& clubId, const std::string& platform,
                                  const std::string& gameVersion, Handler handler)
    {
        // The history is asked for by club id alone; no limit or starting point is passed.
        return Request("actionGetChatRoomHistory", {gameName, clubId, platform, gameVersion}, std::move(handler));
    }
    Call ActionGetChatRoomHistory(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetChatRoomHistory", std::move(handler), conditions.Values);
    }
    // The empty list matches the empty declaration of this action, which sends neither the game's
    // name nor its version.
    Call ActionGetServerTime(Handler handler) { return Request("actionGetServerTime", {}, std::move(handler)); }
    Call ActionGetServerTime(const Conditions& conditions, Handler handler)
    {
        // The action declares no argument names, so the table has none to fill; it is still passed
        // on as it is.
        return GetModelRequest("actionGetServerTime", std::move(handler), conditions.Values);
    }
    Call ActionGetUserProfile_1(const Json& parms, Handler handler)
    {
        // The whole table is one argument, bound to "parms". Its inner keys are not in the action
        // list, so the declaration says nothing about which are expected.
        return Request("actionGetUserProfile_1", {parms}, std::move(handler));
    }
    Call ActionGetUserProfile_1(const Conditions& conditions, Handler handler)
    {
        // The table needs one level more than in the other overload: Values holds the key "parms",
        // and the profile's arguments lie in the table beneath it.
        return GetModelRequest("actionGetUserProfile_1", std::move(handler), conditions.Values);
    }
    Call ActionUpdateUserProfile_1(const Json& parms, Handler handler)
    {
        // The plain action's fifteen strings are replaced by one table here, so adding a field
        // needs no change to this signature.
        return Request("actionUpdateUserProfile_1", {parms}, std::move(handler));
    }
    Call ActionUpdateUserProfile_1(const Conditions& conditions, Handler handler)
    {
        // Passing the inner table directly as Values would leave out the "parms" key that the
        // action declares.
        return GetModelRequest("actionUpdateUserProfile_1", std::move(handler), conditions.Values);
    }
    Call ActionCreateClub_1(const Json& parms, Handler handler)
    {
        // The suffix is part of the action's name. Without it the request would go to the plain
        // action, which declares five arguments instead of one.
        return Request("actionCreateClub_1", {parms}, std::move(handler));
    }
    Call ActionCreateClub_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionCreateClub_1", std::move(handler), conditions.Values);
    }
    Call ActionGetClubMemberList_1(const Json& parms, Handler handler)
    {
        // The caller builds the table, so platform and version are its business too; this builder
        // adds nothing to it.
        return Request("actionGetClubMemberList_1", {parms}, std::move(handler));
    }
    Call ActionGetClubMemberList_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetClubMemberList_1", std::move(handler), conditions.Values);
    }
    Call ActionGetClubPendingUserList_1(const Json& parms, Handler handler)
    {
        // The handler is taken by value and moved on, so a caller who needs it again must pass a
        // copy.
        return Request("actionGetClubPendingUserList_1", {parms}, std::move(handler));
    }
    Call ActionGetClubPendingUserList_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetClubPendingUserList_1", std::move(handler), conditions.Values);
    }
    Call ActionGetClubInfo_1(const Json& parms, Handler handler)
    {
        // Differs from its neighbours only in the action's name, which is the part to check after
        // copying a builder.
        return Request("actionGetClubInfo_1", {parms}, std::move(handler));
    }
    Call ActionGetClubInfo_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetClubInfo_1", std::move(handler), conditions.Values);
    }
    Call ActionUpdateClubInfo_1(const Json& parms, Handler handler)
    {
        // In the plain form clubPoint is a separate string; here it would be one more entry of the
        // table.
        return Request("actionUpdateClubInfo_1", {parms}, std::move(handler));
    }
    Call ActionUpdateClubInfo_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionUpdateClubInfo_1", std::move(handler), conditions.Values);
    }
    Call ActionRequestJoinClub_1(const Json& parms, Handler handler)
    {
        // Inside a table the user and club ids are told apart by key, so the order that matters in
        // the plain form has no meaning.
        return Request("actionRequestJoinClub_1", {parms}, std::move(handler));
    }
    Call ActionRequestJoinClub_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionRequestJoinClub_1", std::move(handler), conditions.Values);
    }
    Call ActionRejectJoinClub_1(const Json& parms, Handler handler)
    {
        // The same shape as the request to join, so the name alone decides whether a user is
        // asking or being turned down.
        return Request("actionRejectJoinClub_1", {parms}, std::move(handler));
    }
    Call ActionRejectJoinClub_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionRejectJoinClub_1", std::move(handler), conditions.Values);
    }
    Call ActionJoinClub_1(const Json& parms, Handler handler)
    {
        // The position travels inside the table here, and no parameter of this method shows that
        // it is expected.
        return Request("actionJoinClub_1", {parms}, std::move(handler));
    }
    Call ActionJoinClub_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionJoinClub_1", std::move(handler), conditions.Values);
    }
    Call ActionLeaveClub_1(const Json& parms, Handler handler)
    {
        // The plain form takes isKicked as a bool, but this table is one of texts, so the flag has
        // to be written as text by the caller.
        return Request("actionLeaveClub_1", {parms}, std::move(handler));
    }
    Call ActionLeaveClub_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionLeaveClub_1", std::move(handler), conditions.Values);
    }
    Call ActionSearchClub_1(const Json& parms, Handler handler)
    {
        // The limit is an int in the plain form; in this table of texts the caller writes it as
        // one, such as "20" for 20.
        return Request("actionSearchClub_1", {parms}, std::move(handler));
    }
    Call ActionSearchClub_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionSearchClub_1", std::move(handler), conditions.Values);
    }
    Call ActionChangeClubPosition_1(const Json& parms, Handler handler)
    {
        // The four leader and member values are set apart by their keys here, which rules out the
        // mix-up by position.
        return Request("actionChangeClubPosition_1", {parms}, std::move(handler));
    }
    Call ActionChangeClubPosition_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionChangeClubPosition_1", std::move(handler), conditions.Values);
    }
    Call ActionGetClubList_1(const Json& parms, Handler handler)
    {
        // As in the search, a limit goes into the table as text rather than as a number.
        return Request("actionGetClubList_1", {parms}, std::move(handler));
    }
    Call ActionGetClubList_1(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetClubList_1", std::move(handler), conditions.Values);
    }
    Call ActionGetChatRoomHistory_1(const Json& parms, Handler handler)
    {
        // The last of the "_1" actions. ActionGetUserProfilesByUserId, ActionTest and
        // ActionGetServerTime have no such counterpart.
        return Request("actionGetChatRoomHistory_1", {parms}, std::move(handler));
    }
    Call ActionGetChatRoomHistory_1(const Conditions& conditions, Handler handler)
    {
        // As with the other "_1" actions, Values is the outer table around "parms", not the table
        // of arguments itself.
        return GetModelRequest("actionGetChatRoomHistory_1", std::move(handler), conditions.Values);
    }
};

}
