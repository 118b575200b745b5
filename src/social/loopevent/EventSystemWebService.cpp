#include "social/loopevent/EventSystemWebService.h"

namespace Vessa::WebService::Orbly {

constexpr auto Actions = "actionGetUserRankingRel:deviceUniqueId,app,platform,lastesUpdate;"
                         "actionFinishResetFromClient:platform,deviceUniqueId,app,resetedEid;"
                         "actionRegEventUser:eid,platform,deviceUniqueId,userName,userPic,userData;"
                         "actionUpdateEventUser:eid,platform,deviceUniqueId,userName,userPic,userData;"
                         "actionGetTopUser:eid,platform,topCount;actionCurrentFive:eid,platform,deviceUniqueId;"
                         "actionCheckRanking:eid,platform,deviceUniqueId;"
                         "actionChallenge:eid,esid,platform,deviceUniqueId,picData,challengeData;"
                         "actionUploadChallengePic:eid,platform,deviceUniqueId,pic";

EventSystemWebService::EventSystemWebService() : DataModel("Vessa_Orbly_EventSystem", "", Actions) {}

}
