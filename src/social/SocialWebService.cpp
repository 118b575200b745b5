/*
 * Declares the actions of the social server's model and hands them to the base class. The request
 * builders in the class use the same names, so a new or changed action has to be edited in both
 * places.
 */
#include "social/SocialWebService.h"

namespace Vessa::WebService::Social {

// Each entry is a name, a colon and the argument names parted by commas, with a semicolon between
// entries. The literals join with nothing in between, so an entry that runs over two lines needs
// its comma at the end of the first, as after clubId in actionUpdateUserProfile. The names stand
// in the order in which the builders pass their values. actionGetServerTime has nothing after its
// colon, as it takes no arguments.
constexpr auto Actions =
    "actionGetUserProfile:gameName,userId,deviceUniqueId,facebookId,updateTime,platform,gameVersion;"
    "actionGetUserProfilesByUserId:gameName,userIds,platform,gameVersion,updateTime;"
    "actionUpdateUserProfile:gameName,userId,userName,userLevel,statusMessage,contactInfo,profilePictureUrl,clubId,"
    "clubPosition,clubTitle,wearingList,faceAnimationAssetPath,bodyAnimationAssetPath,platform,gameVersion;"
    "actionCreateClub:gameName,userId,clubName,platform,gameVersion;"
    "actionGetClubMemberList:gameName,clubId,platform,gameVersion;"
    "actionGetClubPendingUserList:gameName,clubId,platform,gameVersion;"
    "actionGetClubInfo:gameName,clubId,platform,gameVersion;"
    "actionUpdateClubInfo:gameName,clubId,clubName,clubDescription,clubPoint,platform,gameVersion;"
    "actionRequestJoinClub:gameName,userId,clubId,platform,gameVersion;"
    "actionRejectJoinClub:gameName,userId,clubId,platform,gameVersion;"
    "actionJoinClub:gameName,userId,clubId,position,platform,gameVersion;"
    "actionLeaveClub:gameName,userId,clubId,clubPosition,isKicked,platform,gameVersion;"
    "actionSearchClub:gameName,clubName,limit,lastEvaluatedKey,platform,gameVersion;"
    "actionChangeClubPosition:gameName,leaderUserId,memberUserId,leaderClubPosition,memberClubPosition,platform,"
    "gameVersion;"
    "actionTest:str;"
    "actionGetClubList:gameName,limit,platform,version;"
    "actionGetChatRoomHistory:gameName,clubId,platform,gameVersion;"
    "actionGetServerTime:;"
    "actionGetUserProfile_1:parms;actionUpdateUserProfile_1:parms;actionCreateClub_1:parms;"
    "actionGetClubMemberList_1:parms;actionGetClubPendingUserList_1:parms;actionGetClubInfo_1:parms;"
    "actionUpdateClubInfo_1:parms;actionRequestJoinClub_1:parms;actionRejectJoinClub_1:parms;actionJoinClub_1:parms;"
    "actionLeaveClub_1:parms;actionSearchClub_1:parms;actionChangeClubPosition_1:parms;actionGetClubList_1:parms;"
    "actionGetChatRoomHistory_1:parms";

SocialWebService::SocialWebService() : DataModel("Social_Social", "", Actions) {}

}
