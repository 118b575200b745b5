/*
 * Turns calls on the cloud-backup store into requests, one pair of overloads for each action. The
 * first overload takes separate texts and passes them on as a bare list; the second takes a table
 * that already names its values. Both return the request uncommitted, so the caller can still
 * attach an error handler before calling Commit, as the backup upload does. The object holds no
 * fields of its own, and a temporary one is enough to build a request.
 */
#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::UserService {

/// The back end's store of cloud backups: archives, and the paths recorded for a device or a login. Every value is
/// sent as text. Each builder gives a request for the caller to commit.
class CloudBackupServiceWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;

    static constexpr auto ModelName = "Vessa_UserService_CloudBackupService";

    CloudBackupServiceWebService();

    // The archive travels in `data` as text, so binary content has to be encoded first; the backup
    // upload passes it as Base64.
    Call ActionSaveProgress(std::string device_unique_id, std::string app, std::string version_numbers,
                            std::string data, Handler handler)
    {
        // The list carries no names, so its order must stay that of this action's parameters in
        // the table: device_unique_id, app, version_numbers, data.
        return Request("actionSaveProgress", {device_unique_id, app, version_numbers, data}, std::move(handler));
    }
    Call ActionLoadProgress(std::string device_unique_id, std::string app, Handler handler)
    {
        return Request("actionLoadProgress", {device_unique_id, app}, std::move(handler));
    }
    Call ActionListProgress(std::string device_unique_id, std::string app, std::string version_numbers, Handler handler)
    {
        return Request("actionListProgress", {device_unique_id, app, version_numbers}, std::move(handler));
    }
    // All seven values are strings, so two swapped arguments still compile. The level is a number
    // turned to text by the caller, for example 12 sent as "12".
    Call ActionSetUserBackUpPath(std::string gameName, std::string deviceUniqueId, std::string platform,
                                 std::string gameVersion, std::string userLevel, std::string path,
                                 std::string facebookId, Handler handler)
    {
        return Request("actionSetUserBackUpPath",
                       {gameName, deviceUniqueId, platform, gameVersion, userLevel, path, facebookId},
                       std::move(handler));
    }
    Call ActionGetUserBackUpPath(std::string gameName, std::string deviceUniqueId, std::string platform,
                                 std::string gameVersion, std::string userLevel, std::string facebookId,
                                 Handler handler)
    {
        return Request("actionGetUserBackUpPath",
                       {gameName, deviceUniqueId, platform, gameVersion, userLevel, facebookId}, std::move(handler));
    }
    Call ActionDeleteUserBackUpPath(std::string gameName, std::string deviceUniqueId, Handler handler)
    {
        return Request("actionDeleteUserBackUpPath", {gameName, deviceUniqueId}, std::move(handler));
    }

    /// The same with a ready table of conditions.
    Call ActionSaveProgress(const Json& conditions, Handler handler)
    {
        return With("actionSaveProgress", conditions, handler);
    }
    Call ActionLoadProgress(const Json& conditions, Handler handler)
    {
        return With("actionLoadProgress", conditions, handler);
    }
    Call ActionListProgress(const Json& conditions, Handler handler)
    {
        return With("actionListProgress", conditions, handler);
    }
    Call ActionSetUserBackUpPath(const Json& conditions, Handler handler)
    {
        return With("actionSetUserBackUpPath", conditions, handler);
    }
    Call ActionGetUserBackUpPath(const Json& conditions, Handler handler)
    {
        return With("actionGetUserBackUpPath", conditions, handler);
    }
    Call ActionDeleteUserBackUpPath(const Json& conditions, Handler handler)
    {
        return With("actionDeleteUserBackUpPath", conditions, handler);
    }

private:
    // Takes the handler by reference and moves from it, which spares a copy. Each caller passes
    // its own by-value parameter and must not use it afterwards.
    Call With(const std::string& action, const Json& conditions, Handler& handler)
    {
        return GetModelRequest(action, std::move(handler), conditions);
    }
};

}
