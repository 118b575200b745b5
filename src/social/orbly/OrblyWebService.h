#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Orbly {

/// The shape of the social server's smaller models: a name, its columns and its actions, each reached by name with
/// its arguments in the declared order. An action whose name begins with "find" answers a table, so give it a
/// `DataMatrixHandler`; the others answer JSON. The request is the caller's to tune and commit.
class OrblyWebService : public Net::Datamodel::DataModel {
public:
    using DataModel::DataModel;
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
};

/// Friend requests between players of the social service.
class FriendRequestWebService : public OrblyWebService {
public:
    FriendRequestWebService()
        : OrblyWebService("Vessa_Orbly_OrblyNotification_MakeFriendManager",
                          "orbly_notification_id,message_title,message_content,app",
                          "findAll:request_to_id;actionAdd:request_to_id,request_from_id;"
                          "actionDelete:request_to_id,orbly_notification_id;"
                          "actionConfirmFriendRequest:request_from_id,request_to_id")
    {
    }

    Call FindAll(Json request_to_id, Net::Datamodel::DataMatrixHandler handler)
    {
        return Request("findAll", {request_to_id}, std::move(handler));
    }
    Call ActionAdd(Json request_to_id, Json request_from_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAdd", {request_to_id, request_from_id}, std::move(handler));
    }
    Call ActionDelete(Json request_to_id, Json orbly_notification_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionDelete", {request_to_id, orbly_notification_id}, std::move(handler));
    }
    Call ActionConfirmFriendRequest(Json request_from_id, Json request_to_id,
                                    Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionConfirmFriendRequest", {request_from_id, request_to_id}, std::move(handler));
    }
};

/// The accounts of the social service.
class OrblyAuthWebService : public OrblyWebService {
public:
    OrblyAuthWebService()
        : OrblyWebService(
              "Vessa_Orbly_OrblyAuth",
              "orb_ly_user_id,facebook_user_id,is_registered,username_changed,email_confirmation,device_unique_id,"
              "auto_generate_name,username,email,status",
              "findUser:user_id;findUserByEmail:email;findUserByUserInput:user_input;findUserByFacebookId:fb_id;"
              "findAnonymous:device_unique_id;actionLogin:email,password;actionLoginAnonymous:device_unique_id;"
              "actionLoginByFacebook:facebook_id,token;actionRegisterUser:device_unique_id,email,password;"
              "actionRegisterAnonymous:device_unique_id,auto_gen_username;"
              "actionRegisterUserByFacebook:device_unique_id,facebook_id,facebook_name,facebook_email;"
              "actionChangeUsername:user_id,username;"
              "actionUpdateUserInfo:user_id,gender,nickname,birthday,career,country_id;"
              "actionConnectFacebook:user_id,facebook_id,facebook_name;actionDeleteUser:user_id")
    {
    }
};

/// Log-in counts of devices; the statistics server takes them.
class OrblyDeviceLoginWebService : public OrblyWebService {
public:
    OrblyDeviceLoginWebService()
        : OrblyWebService("Vessa_Orbly_DeviceLoginStatistics",
                          "event_id,device_id,event_time,event_date,parameter_value,json_parameter",
                          "findAll:event_id,device_id,event_time,event_date,parameter_value,json_parameter;"
                          "actionCountLogin:platform,deviceId,orb_ly_user_id;"
                          "actionCountAny:platform,app,category,orb_ly_user_id,deviceId,parm;"
                          "actionAdd:device_id,event_time,event_date,parameter_value,json_parameter;"
                          "actionUpdate:event_id,device_id,event_time,event_date,parameter_value,json_parameter;"
                          "actionDelete:event_id")
    {
    }
};

/// A plain list of users. "findUsers" declares nothing after its colon, so it carries one unnamed null argument.
class OrblyUsersWebService : public OrblyWebService {
public:
    OrblyUsersWebService()
        : OrblyWebService("Vessa_Orbly_Users", "user_id,device_id,username,email,facebook_user,version_name",
                          "findUsers:;actionFindUser:device_id,version_name;"
                          "actionAddUser:device_id,username,email,is_facebook_user,version_name;"
                          "actionDeleteUser:username")
    {
    }
};

/// Friends, and mentorships, which declare the same actions; only adding differs.
class OrblyFriendSystemWebService : public OrblyWebService {
public:
    OrblyFriendSystemWebService()
        : OrblyWebService("Vessa_Orbly_OrblyFriendSystem", "orb_ly_user_id,username,email,status",
                          "findGetFriendList:user_id;actionAddFriend:userA_id,userB_id;"
                          "actionAcceptFriend:userA_id,userB_id;actionDeclineFriend:userA_id,userB_id;"
                          "actionAddFriendByFacebook:user_id,facebook_id;actionRemoveFriend:userA_id,userB_id")
    {
    }
};

class OrblyMentorshipSystemWebService : public OrblyWebService {
public:
    OrblyMentorshipSystemWebService()
        : OrblyWebService("Vessa_Orbly_OrblyMentorship", "mentorship_id,mentor_id,mentor_id,status",
                          "findGetFriendList:user_id;actionAddFriend:user_id,user_input;"
                          "actionAcceptFriend:userA_id,userB_id;actionDeclineFriend:userA_id,userB_id;"
                          "actionAddFriendByFacebook:user_id,facebook_id;actionRemoveFriend:userA_id,userB_id")
    {
    }
};

class OrblyProgressSyncWebService : public OrblyWebService {
public:
    OrblyProgressSyncWebService()
        : OrblyWebService("Vessa_Orbly_OrblyProgressSync", "", "actionUpdateProgress:user_id,app,source_path")
    {
    }
};

/// Notices of event updates kept per player. The player is "orb_ly_user_id" in the first two actions and
/// "orbly_user_id" in the third.
class EventUpdateNotificationWebService : public OrblyWebService {
public:
    EventUpdateNotificationWebService()
        : OrblyWebService("Vessa_Orbly_OrblyNotification_EventUpdateNotificationManager",
                          "orbly_notification_id,message_title,message_content,app,start_time,end_time",
                          "findEvents:orb_ly_user_id,date;"
                          "actionAdd:orb_ly_user_id,message_title,message_body,app,start_time,end_time,type;"
                          "actionDeleteRecord:orbly_user_id,orbly_notification_id,date")
    {
    }
};

/// The newest announcement of an app.
class AnnouncementSystemWebService : public OrblyWebService {
public:
    AnnouncementSystemWebService()
        : OrblyWebService("Vessa_Orbly_AnnouncementSystem", "",
                          "actionGetAnnouncement:version,appId,platform,maxAnnouncementId")
    {
    }

    Call ActionGetAnnouncement(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetAnnouncement", std::move(handler), conditions);
    }
};

/// The cross-promotion quests: the handshake, the player's quest states and the game's events. The last five actions
/// are the server's own tools'.
class CrossPromoQuestSystemWebService : public OrblyWebService {
public:
    static constexpr auto DeviceFacts = "device_unique_id,device_model,device_name,graphics_device_name,"
                                        "graphics_memory_size,operating_system,processor_count,processor_type,"
                                        "system_memory_size,screen_width,screen_height,version_name,openudid,"
                                        "macaddress,appsLastUpdate,iqLastUpdate,app,platform,isBeta";

    CrossPromoQuestSystemWebService()
        : OrblyWebService(
              "Vessa_Orbly_CrossPromoQuestSystem",
              "app_id,state,can_download,app_name,app_short_form,priority,ios_path,android_path,kindle_path,last_"
              "update",
              std::string("actionGetUpdateCrossPromoDataAtFirstTime:") + DeviceFacts +
                  ";actionGetUpdatedCrossPromoData:appsLastUpdate,iqLastUpdate,app,platform,isBeta;"
                  "actionGetUpdateCrossPromoDataAtFirstTimeNew:" +
                  DeviceFacts +
                  ";actionGetUpdatedCrossPromoDataNew:appsLastUpdate,iqLastUpdate,app,platform,isBeta;"
                  "actionGetUpdatedQuestState:deviceId,orbylId,qStateLastUpdate,app,psrLastUpdate,isBeta;"
                  "actionAcceptQuestNew:deviceId,orblyUserId,initialQuestId,qsLastUpdate,isBeta;"
                  "actionAcceptQuest:deviceId,orblyUserId,initialQuestId,qsLastUpdate,isBeta;"
                  "actionCompleteQuest:deviceId,orblyUserId,questStateId,qsLastUpdate,isBeta;"
                  "actionCompleteQuestNew:deviceId,orblyUserId,questStateId,qsLastUpdate,isBeta;"
                  "actionRewardQuest:deviceId,orblyUserId,questStateId,qsLastUpdate,isBeta;"
                  "actionFinishEvent:deviceId,orblyUserId,apps,eventId,event_value,psrLastUpdate,isBeta;"
                  "actionResetCrossPromoQuest:deviceId,orbylId,isBeta;"
                  "actionResetCrossPromoQuestForClient:deviceId,orbylId,isBeta;"
                  "actionGetAllCrossPromoQuestBeta:;actionGetAllCrossPromoQuest:;"
                  "actionAddCrossPromoQuest:belongApp,targetApp,canDownload,targetClientQuestId,nextQuestId,questSeq,"
                  "buttonJson,openingSlideJson,closingSlideJson,greetingSlideJson,farewellSlideJson,rewardJson,"
                  "successReqJson,triggerJson;"
                  "actionUpdateCrossPromoQuest:qid,belongApp,targetApp,canDownload,targetClientQuestId,nextQuestId,"
                  "questSeq,buttonJson,openingSlideJson,closingSlideJson,greetingSlideJson,farewellSlideJson,"
                  "rewardJson,successReqJson,triggerJson;"
                  "actionMoveBetaQuestToReleaseQuest:")
    {
    }
    // Each action that the client sends, by its arguments in their declared order or by a table of conditions.
    Call ActionGetUpdateCrossPromoDataAtFirstTime(Json device_unique_id, Json device_model, Json device_name,
                                                  Json graphics_device_name, Json graphics_memory_size,
                                                  Json operating_system, Json processor_count, Json processor_type,
                                                  Json system_memory_size, Json screen_width, Json screen_height,
                                                  Json version_name, Json openudid, Json macaddress,
                                                  Json appsLastUpdate, Json iqLastUpdate, Json app, Json platform,
                                                  Json isBeta, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdateCrossPromoDataAtFirstTime",
                       {device_unique_id, device_model, device_name, graphics_device_name, graphics_memory_size,
                        operating_system, processor_count, processor_type, system_memory_size, screen_width,
                        screen_height, version_name, openudid, macaddress, appsLastUpdate, iqLastUpdate, app, platform,
                        isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdateCrossPromoDataAtFirstTime(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdateCrossPromoDataAtFirstTime", std::move(handler), conditions);
    }
    Call ActionGetUpdatedCrossPromoData(Json appsLastUpdate, Json iqLastUpdate, Json app, Json platform, Json isBeta,
                                        Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdatedCrossPromoData", {appsLastUpdate, iqLastUpdate, app, platform, isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdatedCrossPromoData(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdatedCrossPromoData", std::move(handler), conditions);
    }
    Call ActionGetUpdateCrossPromoDataAtFirstTimeNew(Json device_unique_id, Json device_model, Json device_name,
                                                     Json graphics_device_name, Json graphics_memory_size,
                                                     Json operating_system, Json processor_count, Json processor_type,
                                                     Json system_memory_size, Json screen_width, Json screen_height,
                                                     Json version_name, Json openudid, Json macaddress,
                                                     Json appsLastUpdate, Json iqLastUpdate, Json app, Json platform,
                                                     Json isBeta, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdateCrossPromoDataAtFirstTimeNew",
                       {device_unique_id, device_model, device_name, graphics_device_name, graphics_memory_size,
                        operating_system, processor_count, processor_type, system_memory_size, screen_width,
                        screen_height, version_name, openudid, macaddress, appsLastUpdate, iqLastUpdate, app, platform,
                        isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdateCrossPromoDataAtFirstTimeNew(const Json& conditions,
                                                     Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdateCrossPromoDataAtFirstTimeNew", std::move(handler), conditions);
    }
    Call ActionGetUpdatedCrossPromoDataNew(Json appsLastUpdate, Json iqLastUpdate, Json app, Json platform, Json isBeta,
                                           Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdatedCrossPromoDataNew", {appsLastUpdate, iqLastUpdate, app, platform, isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdatedCrossPromoDataNew(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdatedCrossPromoDataNew", std::move(handler), conditions);
    }
    Call ActionGetUpdatedQuestState(Json deviceId, Json orbylId, Json qStateLastUpdate, Json app, Json psrLastUpdate,
                                    Json isBeta, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdatedQuestState", {deviceId, orbylId, qStateLastUpdate, app, psrLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdatedQuestState(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdatedQuestState", std::move(handler), conditions);
    }
    Call ActionAcceptQuestNew(Json deviceId, Json orblyUserId, Json initialQuestId, Json qsLastUpdate, Json isBeta,
                              Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAcceptQuestNew", {deviceId, orblyUserId, initialQuestId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionAcceptQuestNew(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAcceptQuestNew", std::move(handler), conditions);
    }
    Call ActionAcceptQuest(Json deviceId, Json orblyUserId, Json initialQuestId, Json qsLastUpdate, Json isBeta,
                           Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAcceptQuest", {deviceId, orblyUserId, initialQuestId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionAcceptQuest(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAcceptQuest", std::move(handler), conditions);
    }
    Call ActionCompleteQuest(Json deviceId, Json orblyUserId, Json questStateId, Json qsLastUpdate, Json isBeta,
                             Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionCompleteQuest", {deviceId, orblyUserId, questStateId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionCompleteQuest(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionCompleteQuest", std::move(handler), conditions);
    }
    Call ActionCompleteQuestNew(Json deviceId, Json orblyUserId, Json questStateId, Json qsLastUpdate, Json isBeta,
                                Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionCompleteQuestNew", {deviceId, orblyUserId, questStateId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionCompleteQuestNew(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionCompleteQuestNew", std::move(handler), conditions);
    }
    Call ActionRewardQuest(Json deviceId, Json orblyUserId, Json questStateId, Json qsLastUpdate, Json isBeta,
                           Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionRewardQuest", {deviceId, orblyUserId, questStateId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionRewardQuest(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionRewardQuest", std::move(handler), conditions);
    }
    Call ActionFinishEvent(Json deviceId, Json orblyUserId, Json apps, Json eventId, Json event_value,
                           Json psrLastUpdate, Json isBeta, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionFinishEvent", {deviceId, orblyUserId, apps, eventId, event_value, psrLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionFinishEvent(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionFinishEvent", std::move(handler), conditions);
    }
    Call ActionResetCrossPromoQuest(Json deviceId, Json orbylId, Json isBeta,
                                    Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionResetCrossPromoQuest", {deviceId, orbylId, isBeta}, std::move(handler));
    }
    Call ActionResetCrossPromoQuest(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionResetCrossPromoQuest", std::move(handler), conditions);
    }
    Call ActionResetCrossPromoQuestForClient(Json deviceId, Json orbylId, Json isBeta,
                                             Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionResetCrossPromoQuestForClient", {deviceId, orbylId, isBeta}, std::move(handler));
    }
    Call ActionResetCrossPromoQuestForClient(const Json& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionResetCrossPromoQuestForClient", std::move(handler), conditions);
    }
};

}
