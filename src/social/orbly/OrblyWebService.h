/*
 * Builds the requests to the social server's models, one class for each model. A constructor hands
 * the base the model's server name, its columns and a string of actions written as
 * "action:argument,argument;", and each method then only names one of those actions and passes its
 * arguments and handler on. The positional form relies on the order in that string and the
 * `Conditions` form on the names spelled there, so the string and the methods have to change
 * together. Nothing is sent here: the request returned waits for the caller to commit it, as
 * `OrblyQuest` does in its `Send`.
 */
#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Orbly {

/// The shape of the social server's smaller models: a name, its columns and its actions, each built by the action's
/// name with its arguments in the declared order. An action whose name begins with "find" answers a table, so give it a
/// `DataMatrixHandler`; the others answer JSON. The request is the caller's to tune and commit.
class OrblyWebService : public Net::Datamodel::DataModel {
public:
    using DataModel::DataModel;
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    /// The arguments of an action as a table, by their names.
    struct Conditions {
        // The keys are spelled exactly as in the constructor's action string, such as "user_id"
        // for "findUser:user_id". Where an action has a single argument, write the type
        // `Conditions` out in the call, because bare braces around a Json also fit the Json
        // parameter of the other overload.
        Json Values;
    };
};

/// Friend requests between players of the social service.
class FriendRequestWebService : public OrblyWebService {
public:
    // A colon ends an action's name, commas part its arguments and a semicolon parts the actions.
    // The adjacent literals are joined with nothing between them, so the semicolon closing each
    // piece is needed: without it two actions would run into one.
    FriendRequestWebService()
        : OrblyWebService("Vessa_Orbly_OrblyNotification_MakeFriendManager",
                          "orbly_notification_id,message_title,message_content,app",
                          "findAll:request_to_id;actionAdd:request_to_id,request_from_id;"
                          "actionDelete:request_to_id,orbly_notification_id;"
                          "actionConfirmFriendRequest:request_from_id,request_to_id")
    {
    }

    // Requests are looked up by their receiver; the model declares no search by sender.
    Call FindAll(Json request_to_id, Net::Datamodel::DataMatrixHandler handler)
    {
        return Request("findAll", {request_to_id}, std::move(handler));
    }
    // The receiver comes first: player 3 asking player 7 is `ActionAdd(7, 3, handler)`.
    Call ActionAdd(Json request_to_id, Json request_from_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAdd", {request_to_id, request_from_id}, std::move(handler));
    }
    // The second id is the notification's, not the sender's. It is one of the model's columns, so
    // it can be taken from a found row.
    Call ActionDelete(Json request_to_id, Json orbly_notification_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionDelete", {request_to_id, orbly_notification_id}, std::move(handler));
    }
    // The sender comes first here, the reverse of `ActionAdd`: the request from 3 to 7 is
    // confirmed with (3, 7). Both parameters are Json, so the compiler accepts them swapped.
    Call ActionConfirmFriendRequest(Json request_from_id, Json request_to_id,
                                    Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionConfirmFriendRequest", {request_from_id, request_to_id}, std::move(handler));
    }
    // The type of the first argument picks this overload. Note that `GetModelRequest` takes the
    // handler before the table, the other way round from this method.
    Call FindAll(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findAll", std::move(handler), conditions.Values);
    }
    // A table carries the names with the values, so the differing order of receiver and sender
    // between adding and confirming does not matter in this form.
    Call ActionAdd(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAdd", std::move(handler), conditions.Values);
    }
    Call ActionDelete(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionDelete", std::move(handler), conditions.Values);
    }
    Call ActionConfirmFriendRequest(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionConfirmFriendRequest", std::move(handler), conditions.Values);
    }
};

/// The accounts of the social service.
class OrblyAuthWebService : public OrblyWebService {
public:
    // Argument names are separate from column names, even for related values: the column is
    // "facebook_user_id" while the arguments are "fb_id" or "facebook_id", and
    // "auto_generate_name" stands beside "auto_gen_username". A row's column names therefore
    // cannot simply be reused as the keys of a `Conditions` table.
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
    // Each action by its arguments in their declared order, or by a ready table of them.
    Call FindUser(Json user_id, Net::Datamodel::DataMatrixHandler handler)
    {
        // The argument is "user_id", though the model's own column for the number is
        // "orb_ly_user_id".
        return Request("findUser", {user_id}, std::move(handler));
    }
    Call FindUser(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findUser", std::move(handler), conditions.Values);
    }
    Call FindUserByEmail(Json email, Net::Datamodel::DataMatrixHandler handler)
    {
        return Request("findUserByEmail", {email}, std::move(handler));
    }
    Call FindUserByEmail(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findUserByEmail", std::move(handler), conditions.Values);
    }
    // The input is passed on as it stands; nothing here decides whether it is a name, an address
    // or a number.
    Call FindUserByUserInput(Json user_input, Net::Datamodel::DataMatrixHandler handler)
    {
        return Request("findUserByUserInput", {user_input}, std::move(handler));
    }
    Call FindUserByUserInput(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findUserByUserInput", std::move(handler), conditions.Values);
    }
    // The key is "fb_id" in this search only; the log-in, registration and connection actions call
    // theirs "facebook_id", so a table made for one of them does not fit here.
    Call FindUserByFacebookId(Json fb_id, Net::Datamodel::DataMatrixHandler handler)
    {
        return Request("findUserByFacebookId", {fb_id}, std::move(handler));
    }
    Call FindUserByFacebookId(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findUserByFacebookId", std::move(handler), conditions.Values);
    }
    // Takes the same device id as `ActionLoginAnonymous`, but as a "find" action it answers a
    // table of rows instead of JSON and needs the other kind of handler.
    Call FindAnonymous(Json device_unique_id, Net::Datamodel::DataMatrixHandler handler)
    {
        return Request("findAnonymous", {device_unique_id}, std::move(handler));
    }
    Call FindAnonymous(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findAnonymous", std::move(handler), conditions.Values);
    }
    // The address comes first and the password second. Both are Json, so a swap compiles and shows
    // only in the server's answer.
    Call ActionLogin(Json email, Json password, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionLogin", {email, password}, std::move(handler));
    }
    Call ActionLogin(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionLogin", std::move(handler), conditions.Values);
    }
    Call ActionLoginAnonymous(Json device_unique_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionLoginAnonymous", {device_unique_id}, std::move(handler));
    }
    Call ActionLoginAnonymous(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionLoginAnonymous", std::move(handler), conditions.Values);
    }
    // The Facebook id comes before the token, and the two cannot be told apart by type.
    Call ActionLoginByFacebook(Json facebook_id, Json token, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionLoginByFacebook", {facebook_id, token}, std::move(handler));
    }
    Call ActionLoginByFacebook(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionLoginByFacebook", std::move(handler), conditions.Values);
    }
    // The device id leads, so the address and password each sit one place further along than in
    // `ActionLogin`.
    Call ActionRegisterUser(Json device_unique_id, Json email, Json password,
                            Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionRegisterUser", {device_unique_id, email, password}, std::move(handler));
    }
    Call ActionRegisterUser(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionRegisterUser", std::move(handler), conditions.Values);
    }
    // The generated name is the caller's to supply; this method makes none.
    Call ActionRegisterAnonymous(Json device_unique_id, Json auto_gen_username,
                                 Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionRegisterAnonymous", {device_unique_id, auto_gen_username}, std::move(handler));
    }
    Call ActionRegisterAnonymous(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionRegisterAnonymous", std::move(handler), conditions.Values);
    }
    // Starts from a device id, because there is no account number yet; `ActionConnectFacebook`
    // starts from the user's number instead and takes no address.
    Call ActionRegisterUserByFacebook(Json device_unique_id, Json facebook_id, Json facebook_name, Json facebook_email,
                                      Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionRegisterUserByFacebook", {device_unique_id, facebook_id, facebook_name, facebook_email},
                       std::move(handler));
    }
    Call ActionRegisterUserByFacebook(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionRegisterUserByFacebook", std::move(handler), conditions.Values);
    }
    // The account is found by its number, so the second value is the new name and not the old one.
    Call ActionChangeUsername(Json user_id, Json username, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionChangeUsername", {user_id, username}, std::move(handler));
    }
    Call ActionChangeUsername(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionChangeUsername", std::move(handler), conditions.Values);
    }
    // None of the five facts after the user's number is among the model's declared columns, so the
    // column list is no guide to their order. It is gender, nickname, birthday, career, country.
    Call ActionUpdateUserInfo(Json user_id, Json gender, Json nickname, Json birthday, Json career, Json country_id,
                              Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionUpdateUserInfo", {user_id, gender, nickname, birthday, career, country_id},
                       std::move(handler));
    }
    Call ActionUpdateUserInfo(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionUpdateUserInfo", std::move(handler), conditions.Values);
    }
    // For an account that already exists: the first value is its number, where the registration by
    // Facebook has the device id. The name is third in both, the address only in the other.
    Call ActionConnectFacebook(Json user_id, Json facebook_id, Json facebook_name,
                               Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionConnectFacebook", {user_id, facebook_id, facebook_name}, std::move(handler));
    }
    Call ActionConnectFacebook(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionConnectFacebook", std::move(handler), conditions.Values);
    }
    // The account is named by its number here; `OrblyUsersWebService` has an action of the same
    // name that takes a username.
    Call ActionDeleteUser(Json user_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionDeleteUser", {user_id}, std::move(handler));
    }
    Call ActionDeleteUser(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionDeleteUser", std::move(handler), conditions.Values);
    }
};

/// Log-in counts of devices; the statistics server takes them.
class OrblyDeviceLoginWebService : public OrblyWebService {
public:
    // The arguments of "findAll" and "actionUpdate" repeat the column list word for word, and
    // "actionAdd" repeats it without "event_id". A new column thus has to be added in four places
    // in these strings, and to the three methods that pass the values by position.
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
    // Each action by its arguments in their declared order, or by a ready table of them.
    Call FindAll(Json event_id, Json device_id, Json event_time, Json event_date, Json parameter_value,
                 Json json_parameter, Net::Datamodel::DataMatrixHandler handler)
    {
        // One value for each column, in column order, starting with the event's id.
        return Request("findAll", {event_id, device_id, event_time, event_date, parameter_value, json_parameter},
                       std::move(handler));
    }
    Call FindAll(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findAll", std::move(handler), conditions.Values);
    }
    // The device comes before the user here, while `ActionCountAny` has the user before the
    // device. The argument is also spelled "deviceId", not "device_id" as in the columns.
    Call ActionCountLogin(Json platform, Json deviceId, Json orb_ly_user_id,
                          Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionCountLogin", {platform, deviceId, orb_ly_user_id}, std::move(handler));
    }
    Call ActionCountLogin(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionCountLogin", std::move(handler), conditions.Values);
    }
    // The first value is the platform, as in `ActionCountLogin`, but app and category follow
    // before the ids: user 7 on device "abc" is given as (platform, app, category, 7, "abc",
    // parm).
    Call ActionCountAny(Json platform, Json app, Json category, Json orb_ly_user_id, Json deviceId, Json parm,
                        Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionCountAny", {platform, app, category, orb_ly_user_id, deviceId, parm}, std::move(handler));
    }
    Call ActionCountAny(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionCountAny", std::move(handler), conditions.Values);
    }
    // Takes no event id, so the values start at the device; against `ActionUpdate` everything sits
    // one place earlier.
    Call ActionAdd(Json device_id, Json event_time, Json event_date, Json parameter_value, Json json_parameter,
                   Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAdd", {device_id, event_time, event_date, parameter_value, json_parameter},
                       std::move(handler));
    }
    Call ActionAdd(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAdd", std::move(handler), conditions.Values);
    }
    // The event id in front says which record to change, and the five values after it are in the
    // order of `ActionAdd`.
    Call ActionUpdate(Json event_id, Json device_id, Json event_time, Json event_date, Json parameter_value,
                      Json json_parameter, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionUpdate", {event_id, device_id, event_time, event_date, parameter_value, json_parameter},
                       std::move(handler));
    }
    Call ActionUpdate(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionUpdate", std::move(handler), conditions.Values);
    }
    // The event id alone picks the record; none of the other columns takes part.
    Call ActionDelete(Json event_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionDelete", {event_id}, std::move(handler));
    }
    Call ActionDelete(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionDelete", std::move(handler), conditions.Values);
    }
};

/// A plain list of users. "findUsers" declares nothing after its colon, so it carries one unnamed null argument.
class OrblyUsersWebService : public OrblyWebService {
public:
    // "facebook_user" is the column and "is_facebook_user" the argument of "actionAddUser", so a
    // table for adding has to use the longer name.
    OrblyUsersWebService()
        : OrblyWebService("Vessa_Orbly_Users", "user_id,device_id,username,email,facebook_user,version_name",
                          "findUsers:;actionFindUser:device_id,version_name;"
                          "actionAddUser:device_id,username,email,is_facebook_user,version_name;"
                          "actionDeleteUser:username")
    {
    }
    // Each action by its arguments in their declared order, or by a ready table of them.
    Call FindUsers(Net::Datamodel::DataMatrixHandler handler) { return Request("findUsers", {}, std::move(handler)); }
    // The action declares no arguments, so the table has no name to match; this form keeps the
    // class uniform with the others.
    Call FindUsers(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findUsers", std::move(handler), conditions.Values);
    }
    // Although it looks a user up, its server name begins with "action", so it answers JSON and
    // takes a `JsonResponseHandler`, unlike `FindUsers`.
    Call ActionFindUser(Json device_id, Json version_name, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionFindUser", {device_id, version_name}, std::move(handler));
    }
    Call ActionFindUser(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionFindUser", std::move(handler), conditions.Values);
    }
    // The Facebook flag is fourth, between the address and the version name.
    Call ActionAddUser(Json device_id, Json username, Json email, Json is_facebook_user, Json version_name,
                       Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAddUser", {device_id, username, email, is_facebook_user, version_name},
                       std::move(handler));
    }
    Call ActionAddUser(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAddUser", std::move(handler), conditions.Values);
    }
    // Deletes by username, not by number or device id; a table for it therefore needs the key
    // "username".
    Call ActionDeleteUser(Json username, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionDeleteUser", {username}, std::move(handler));
    }
    Call ActionDeleteUser(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionDeleteUser", std::move(handler), conditions.Values);
    }
};

/// Friends, and mentorships, which declare the same actions; only adding differs, so each declares its own
/// `ActionAddFriend` by its arguments.
class OrblyFriendActionsWebService : public OrblyWebService {
public:
    // Each action by its arguments in their declared order, or by a ready table of them.
    Call FindGetFriendList(Json user_id, Net::Datamodel::DataMatrixHandler handler)
    {
        // The base class only knows the action's name. Which model it reaches is settled by the
        // constructor of the derived class, so the same call lists friends in one and mentorships
        // in the other.
        return Request("findGetFriendList", {user_id}, std::move(handler));
    }
    Call FindGetFriendList(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findGetFriendList", std::move(handler), conditions.Values);
    }
    // Both derived classes share this form, because the action's name is the same and only the
    // keys differ: "userA_id" and "userB_id" for friends, "user_id" and "user_input" for
    // mentorships. The table has to suit the object it is given to.
    Call ActionAddFriend(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAddFriend", std::move(handler), conditions.Values);
    }
    // The two ids stand in the order A, B, as they do for declining and removing; keep a pair in
    // the same order through all three.
    Call ActionAcceptFriend(Json userA_id, Json userB_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAcceptFriend", {userA_id, userB_id}, std::move(handler));
    }
    Call ActionAcceptFriend(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAcceptFriend", std::move(handler), conditions.Values);
    }
    Call ActionDeclineFriend(Json userA_id, Json userB_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionDeclineFriend", {userA_id, userB_id}, std::move(handler));
    }
    Call ActionDeclineFriend(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionDeclineFriend", std::move(handler), conditions.Values);
    }
    // The second value is a Facebook id, not a player's number, and the keys change with it:
    // "user_id" and "facebook_id" in place of "userA_id" and "userB_id".
    Call ActionAddFriendByFacebook(Json user_id, Json facebook_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAddFriendByFacebook", {user_id, facebook_id}, std::move(handler));
    }
    Call ActionAddFriendByFacebook(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAddFriendByFacebook", std::move(handler), conditions.Values);
    }
    // Takes the ids of the pair, not the id of a friendship or a mentorship, even though the
    // mentorship model has a column for one.
    Call ActionRemoveFriend(Json userA_id, Json userB_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionRemoveFriend", {userA_id, userB_id}, std::move(handler));
    }
    Call ActionRemoveFriend(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionRemoveFriend", std::move(handler), conditions.Values);
    }

protected:
    using OrblyWebService::OrblyWebService;
};

// Friends: both sides are known by their ids, so adding one takes the same pair as accepting,
// declining and removing.
class OrblyFriendSystemWebService : public OrblyFriendActionsWebService {
public:
    // The base class's methods name their actions in plain text, so every action they use has to
    // be declared in this string, and likewise in the mentorship's. Renaming one means changing
    // both strings and the base method together.
    OrblyFriendSystemWebService()
        : OrblyFriendActionsWebService(
              "Vessa_Orbly_OrblyFriendSystem", "orb_ly_user_id,username,email,status",
              "findGetFriendList:user_id;actionAddFriend:userA_id,userB_id;"
              "actionAcceptFriend:userA_id,userB_id;actionDeclineFriend:userA_id,userB_id;"
              "actionAddFriendByFacebook:user_id,facebook_id;actionRemoveFriend:userA_id,userB_id")
    {
    }
    using OrblyFriendActionsWebService::ActionAddFriend;
    // The using-declaration is needed: a method of the same name declared here hides the base's
    // overloads, and the `Conditions` form could no longer be called on this class.
    Call ActionAddFriend(Json userA_id, Json userB_id, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAddFriend", {userA_id, userB_id}, std::move(handler));
    }
};

// Mentorships: the other side of a new one is given as user input, not as an id. The later steps
// work with a pair of ids like those of friends.
class OrblyMentorshipSystemWebService : public OrblyFriendActionsWebService {
public:
    // Differs from the friend system's action string only in the arguments of "actionAddFriend";
    // the remaining actions have to stay the same for the inherited methods to fit.
    OrblyMentorshipSystemWebService()
        : OrblyFriendActionsWebService(
              "Vessa_Orbly_OrblyMentorship", "mentorship_id,mentor_id,mentor_id,status",
              "findGetFriendList:user_id;actionAddFriend:user_id,user_input;"
              "actionAcceptFriend:userA_id,userB_id;actionDeclineFriend:userA_id,userB_id;"
              "actionAddFriendByFacebook:user_id,facebook_id;actionRemoveFriend:userA_id,userB_id")
    {
    }
    using OrblyFriendActionsWebService::ActionAddFriend;
    // The second value is passed on as typed. An id pair meant for `OrblyFriendSystemWebService`
    // would compile here, for both methods take two Json values, but its second id would arrive as
    // "user_input".
    Call ActionAddFriend(Json user_id, Json user_input, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAddFriend", {user_id, user_input}, std::move(handler));
    }
};

// Tells the server of a player's progress in an app, with a source path. The path travels as a
// plain value: nothing here opens or reads a file.
class OrblyProgressSyncWebService : public OrblyWebService {
public:
    OrblyProgressSyncWebService()
        : OrblyWebService("Vessa_Orbly_OrblyProgressSync", "", "actionUpdateProgress:user_id,app,source_path")
    {
    }
    // Each action by its arguments in their declared order, or by a ready table of them.
    Call ActionUpdateProgress(Json user_id, Json app, Json source_path, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionUpdateProgress", {user_id, app, source_path}, std::move(handler));
    }
    // The table needs the keys "user_id", "app" and "source_path". There is no "find" action in
    // this model, so both of its methods take a `JsonResponseHandler`.
    Call ActionUpdateProgress(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionUpdateProgress", std::move(handler), conditions.Values);
    }
};

/// Notices of event updates kept per player. The player is "orb_ly_user_id" in the first two actions and
/// "orbly_user_id" in the third.
class EventUpdateNotificationWebService : public OrblyWebService {
public:
    // The text of a notice is "message_body" when it is added but "message_content" in the
    // columns. A row that was read back needs that key renamed before it can serve as a table for
    // "actionAdd".
    EventUpdateNotificationWebService()
        : OrblyWebService("Vessa_Orbly_OrblyNotification_EventUpdateNotificationManager",
                          "orbly_notification_id,message_title,message_content,app,start_time,end_time",
                          "findEvents:orb_ly_user_id,date;"
                          "actionAdd:orb_ly_user_id,message_title,message_body,app,start_time,end_time,type;"
                          "actionDeleteRecord:orbly_user_id,orbly_notification_id,date")
    {
    }
    // Each action by its arguments in their declared order, or by a ready table of them.
    Call FindEvents(Json orb_ly_user_id, Json date, Net::Datamodel::DataMatrixHandler handler)
    {
        // The player comes first and the date second. The date is the caller's to supply: no
        // current day is filled in here.
        return Request("findEvents", {orb_ly_user_id, date}, std::move(handler));
    }
    Call FindEvents(const Conditions& conditions, Net::Datamodel::DataMatrixHandler handler)
    {
        return GetModelRequest("findEvents", std::move(handler), conditions.Values);
    }
    // Title and body come before the app, start before end, and the type is last. The type is an
    // argument only; the column list has none.
    Call ActionAdd(Json orb_ly_user_id, Json message_title, Json message_body, Json app, Json start_time, Json end_time,
                   Json type, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAdd", {orb_ly_user_id, message_title, message_body, app, start_time, end_time, type},
                       std::move(handler));
    }
    Call ActionAdd(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAdd", std::move(handler), conditions.Values);
    }
    // Needs the player, the notice and a date, with the date last as in `FindEvents`. The notice's
    // id alone does not make up the call.
    Call ActionDeleteRecord(Json orbly_user_id, Json orbly_notification_id, Json date,
                            Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionDeleteRecord", {orbly_user_id, orbly_notification_id, date}, std::move(handler));
    }
    // A table made for the other two actions does not fit this one, since the player's key loses
    // an underscore: "orbly_user_id" here, "orb_ly_user_id" there.
    Call ActionDeleteRecord(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionDeleteRecord", std::move(handler), conditions.Values);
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

    // The version comes first and the app second, then the platform. The highest announcement id
    // is the caller's to keep and pass; this class remembers nothing between calls.
    Call ActionGetAnnouncement(Json version, Json appId, Json platform, Json maxAnnouncementId,
                               Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetAnnouncement", {version, appId, platform, maxAnnouncementId}, std::move(handler));
    }
    Call ActionGetAnnouncement(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetAnnouncement", std::move(handler), conditions.Values);
    }
};

/// The cross-promotion quests: the handshake, the player's quest states and the game's events. The last five actions
/// are the server's own tools'.
class CrossPromoQuestSystemWebService : public OrblyWebService {
public:
    // The nineteen arguments shared by the two first-time actions, kept once so that both lists
    // stay alike. The first fourteen describe the device; the last five are the very arguments of
    // the update actions, in the same order. It is static because the constructor uses it while
    // building the base, before any member of the object exists.
    static constexpr auto DeviceFacts = "device_unique_id,device_model,device_name,graphics_device_name,"
                                        "graphics_memory_size,operating_system,processor_count,processor_type,"
                                        "system_memory_size,screen_width,screen_height,version_name,openudid,"
                                        "macaddress,appsLastUpdate,iqLastUpdate,app,platform,isBeta";

    // The leading `std::string` is what makes the sums work, for two plain character pointers
    // cannot be added; each later piece is then appended to a string. As `DeviceFacts` has no
    // semicolon of its own, the piece after it has to begin with one.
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
        // The order has to match `DeviceFacts` name for name. All nineteen are Json, so one value
        // left out of line shifts the meaning of those after it without a compile error.
        return Request("actionGetUpdateCrossPromoDataAtFirstTime",
                       {device_unique_id, device_model, device_name, graphics_device_name, graphics_memory_size,
                        operating_system, processor_count, processor_type, system_memory_size, screen_width,
                        screen_height, version_name, openudid, macaddress, appsLastUpdate, iqLastUpdate, app, platform,
                        isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdateCrossPromoDataAtFirstTime(const Conditions& conditions,
                                                  Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdateCrossPromoDataAtFirstTime", std::move(handler), conditions.Values);
    }
    // For a device the server already knows: the two update stamps, the app, the platform and the
    // beta flag, without the device facts.
    Call ActionGetUpdatedCrossPromoData(Json appsLastUpdate, Json iqLastUpdate, Json app, Json platform, Json isBeta,
                                        Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdatedCrossPromoData", {appsLastUpdate, iqLastUpdate, app, platform, isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdatedCrossPromoData(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdatedCrossPromoData", std::move(handler), conditions.Values);
    }
    // Declares the same arguments as the action without "New", yet it is a separate action on the
    // server. `OrblyQuest` picks this one while the device is not registered.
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
    // The form the handshake uses: `OrblyQuest` fills the table by name, so its entries need not
    // follow the order of `DeviceFacts`.
    Call ActionGetUpdateCrossPromoDataAtFirstTimeNew(const Conditions& conditions,
                                                     Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdateCrossPromoDataAtFirstTimeNew", std::move(handler), conditions.Values);
    }
    Call ActionGetUpdatedCrossPromoDataNew(Json appsLastUpdate, Json iqLastUpdate, Json app, Json platform, Json isBeta,
                                           Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdatedCrossPromoDataNew", {appsLastUpdate, iqLastUpdate, app, platform, isBeta},
                       std::move(handler));
    }
    // What the handshake sends once the device is registered. It shares its signature with the
    // first-time form, which lets the caller choose between them through one member pointer type.
    Call ActionGetUpdatedCrossPromoDataNew(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdatedCrossPromoDataNew", std::move(handler), conditions.Values);
    }
    // Carries two stamps, one for the quest states and one for the player states, with the app
    // between them. Its names are its own: "orbylId" for the user and "qStateLastUpdate" for the
    // first stamp, where the accepting and completing actions have "orblyUserId" and
    // "qsLastUpdate".
    Call ActionGetUpdatedQuestState(Json deviceId, Json orbylId, Json qStateLastUpdate, Json app, Json psrLastUpdate,
                                    Json isBeta, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionGetUpdatedQuestState", {deviceId, orbylId, qStateLastUpdate, app, psrLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionGetUpdatedQuestState(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionGetUpdatedQuestState", std::move(handler), conditions.Values);
    }
    // Takes the id of the quest itself, since the player has no state for it yet; completing and
    // rewarding take the id of that state instead.
    Call ActionAcceptQuestNew(Json deviceId, Json orblyUserId, Json initialQuestId, Json qsLastUpdate, Json isBeta,
                              Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAcceptQuestNew", {deviceId, orblyUserId, initialQuestId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionAcceptQuestNew(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAcceptQuestNew", std::move(handler), conditions.Values);
    }
    // Same arguments as the "New" action, so swapping the two changes only which server action
    // runs. `OrblyQuest` sends the "New" one.
    Call ActionAcceptQuest(Json deviceId, Json orblyUserId, Json initialQuestId, Json qsLastUpdate, Json isBeta,
                           Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionAcceptQuest", {deviceId, orblyUserId, initialQuestId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionAcceptQuest(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionAcceptQuest", std::move(handler), conditions.Values);
    }
    // The third value is the quest state's id. Passing the initial quest's id, as for accepting,
    // compiles just as well but names something else.
    Call ActionCompleteQuest(Json deviceId, Json orblyUserId, Json questStateId, Json qsLastUpdate, Json isBeta,
                             Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionCompleteQuest", {deviceId, orblyUserId, questStateId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionCompleteQuest(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionCompleteQuest", std::move(handler), conditions.Values);
    }
    Call ActionCompleteQuestNew(Json deviceId, Json orblyUserId, Json questStateId, Json qsLastUpdate, Json isBeta,
                                Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionCompleteQuestNew", {deviceId, orblyUserId, questStateId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    // `OrblyQuest` sends this for every submit state other than 2, and keeps the submission on its
    // resume list until it is answered.
    Call ActionCompleteQuestNew(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionCompleteQuestNew", std::move(handler), conditions.Values);
    }
    // Declared in one form only, with no "New" twin. Its arguments equal those of completing, so
    // `OrblyQuest` can fill one table and choose the action by the submit state, 2 being the
    // reward.
    Call ActionRewardQuest(Json deviceId, Json orblyUserId, Json questStateId, Json qsLastUpdate, Json isBeta,
                           Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionRewardQuest", {deviceId, orblyUserId, questStateId, qsLastUpdate, isBeta},
                       std::move(handler));
    }
    Call ActionRewardQuest(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionRewardQuest", std::move(handler), conditions.Values);
    }
    // The app comes third, ahead of the event and its value. The stamp is that of the player
    // states, "psrLastUpdate", because this answer brings player states and not quest states.
    Call ActionFinishEvent(Json deviceId, Json orblyUserId, Json apps, Json eventId, Json event_value,
                           Json psrLastUpdate, Json isBeta, Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionFinishEvent", {deviceId, orblyUserId, apps, eventId, event_value, psrLastUpdate, isBeta},
                       std::move(handler));
    }
    // The keys mix two spellings, "event_value" beside "eventId", and a table has to keep both as
    // they are. A level-up to 5 from `OrblyQuest` holds "eventId" 1 and "event_value" 5.
    Call ActionFinishEvent(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionFinishEvent", std::move(handler), conditions.Values);
    }
    // The user's key is "orbylId" here, as in the quest state request; a table made for accepting
    // or completing, with "orblyUserId", does not fit.
    Call ActionResetCrossPromoQuest(Json deviceId, Json orbylId, Json isBeta,
                                    Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionResetCrossPromoQuest", {deviceId, orbylId, isBeta}, std::move(handler));
    }
    Call ActionResetCrossPromoQuest(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionResetCrossPromoQuest", std::move(handler), conditions.Values);
    }
    Call ActionResetCrossPromoQuestForClient(Json deviceId, Json orbylId, Json isBeta,
                                             Net::Datamodel::JsonResponseHandler handler)
    {
        return Request("actionResetCrossPromoQuestForClient", {deviceId, orbylId, isBeta}, std::move(handler));
    }
    // The reset that `OrblyQuest` sends. It clears the device's own quest and player data only
    // when this is answered, so the handler is where that work belongs.
    Call ActionResetCrossPromoQuestForClient(const Conditions& conditions, Net::Datamodel::JsonResponseHandler handler)
    {
        return GetModelRequest("actionResetCrossPromoQuestForClient", std::move(handler), conditions.Values);
    }
};

}
