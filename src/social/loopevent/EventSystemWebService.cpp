/*
 * Names the event system model and declares its ranking, reset and challenge actions to the
 * DataModel base.
 */
#include "social/loopevent/EventSystemWebService.h"

namespace Vessa::WebService::Orbly {

// Each entry is an action's name, a colon and its arguments in order. Being constexpr, the
// constant is local to this source, so another source in the namespace can have its own `Actions`.
constexpr auto Actions = "actionGetUserRankingRel:deviceUniqueId,app,platform,lastesUpdate;"
                         "actionFinishResetFromClient:deviceUniqueId,app,platform,resetedEid;"
                         "actionResetEventData:eid;"
                         "actionRegEventUser:eid,platform,deviceUniqueId,userName,userPic,userData;"
                         "actionUpdateEventUser:eid,deviceUniqueId,platform,userName,userPic,userData;"
                         "actionGetTopUser:eid,platform,topCount;actionCurrentFive:eid,deviceUniqueId,platform;"
                         "actionCheckRanking:eid,deviceUniqueId,platform;"
                         "actionChallenge:eid,esid,deviceUniqueId,platform,challengeData,picData;"
                         "actionUploadChallengePic:eid,platform,deviceUniqueId,pic";

EventSystemWebService::EventSystemWebService() : DataModel("Vessa_Orbly_EventSystem", "", Actions) {}

}
