/*
 * Registers the backup store's model with its base class under a name, no text for the second
 * argument, and a table listing the actions and the parameters of each.
 */
#include "social/CloudBackupServiceWebService.h"

namespace Vessa::WebService::UserService {

// Semicolons separate actions, a colon ends the name and commas separate parameters, whose order
// matches the values the builders pass.
constexpr auto Actions =
    "actionSaveProgress:device_unique_id,app,version_numbers,data;actionLoadProgress:device_unique_id,app;"
    "actionListProgress:device_unique_id,app,version_numbers;"
    "actionSetUserBackUpPath:gameName,deviceUniqueId,platform,gameVersion,userLevel,path,facebookId;"
    "actionGetUserBackUpPath:gameName,deviceUniqueId,platform,gameVersion,userLevel,facebookId;"
    "actionDeleteUserBackUpPath:gameName,deviceUniqueId";

CloudBackupServiceWebService::CloudBackupServiceWebService() : DataModel(ModelName, "", Actions) {}

}
