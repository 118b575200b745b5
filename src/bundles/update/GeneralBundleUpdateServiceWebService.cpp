/*
 * Builds requests for the latest bundle version against one of two server models.
 * GeneralBundleUpdateServiceWebService holds an application name and a request method, and each
 * call uses the method to choose the model and the parameter that carries the name. The positional
 * overloads go through Request with a fixed list of eight values, and the overloads taking
 * conditions go through GetModelRequest with named values. NameCondition comes first in the
 * general methods, so an unsupported method throws before any model is built.
 */
#include "bundles/update/GeneralBundleUpdateServiceWebService.h"

#include "net/datamodel/DataModel.h"
#include "runtime/Error.h"

namespace Vessa::WebService {

using Net::Datamodel::DataModelRequest;

// The third string declares the action and, after the colon, its parameter names. The positional
// ActionLatestVersion lists its values in this same order, so a change to one needs the same
// change in the other.
BundleUpdateServiceWebService::BundleUpdateServiceWebService()
    : DataModel("MobileApplication_BundleUpdateService", "",
                "actionLatestVersion:app_version,platform,texture_quality,image_quality,tag,version_hash,"
                "update_service_dm,quick_check")
{
}

Ptr<DataModelRequest> BundleUpdateServiceWebService::ActionLatestVersion(
    const Json& appVersion, const Json& platform, const Json& textureQuality, const Json& imageQuality, const Json& tag,
    const Json& versionHash, const Json& updateServiceDm, bool quickCheck, Handler handler)
{
    return Request("actionLatestVersion",
                   {appVersion, platform, textureQuality, imageQuality, tag, versionHash, updateServiceDm, quickCheck},
                   std::move(handler));
}

// The conditions carry their own parameter names, so the order of the declaration plays no part in
// what the caller fills in here.
Ptr<DataModelRequest> BundleUpdateServiceWebService::ActionLatestVersion(const Json& conditions, Handler handler)
{
    return GetModelRequest("actionLatestVersion", std::move(handler), conditions);
}

// Two actions are declared, separated by a semicolon, with the same eight parameters. The seventh
// is app_code, where the older model has update_service_dm; the other seven names match, so the
// general class can pass both models the same values in the same positions.
BundleUpdateService3WebService::BundleUpdateService3WebService()
    : DataModel("MobileApplication_BundleUpdateService3", "",
                "actionLatestVersion:app_version,platform,texture_quality,image_quality,tag,version_hash,app_code,"
                "quick_check;actionLatestVersion1:app_version,platform,texture_quality,image_quality,tag,"
                "version_hash,app_code,quick_check")
{
}

Ptr<DataModelRequest> BundleUpdateService3WebService::ActionLatestVersion(const Json& appVersion, const Json& platform,
                                                                          const Json& textureQuality,
                                                                          const Json& imageQuality, const Json& tag,
                                                                          const Json& versionHash, const Json& appCode,
                                                                          bool quickCheck, Handler handler)
{
    return Request("actionLatestVersion",
                   {appVersion, platform, textureQuality, imageQuality, tag, versionHash, appCode, quickCheck},
                   std::move(handler));
}

Ptr<DataModelRequest> BundleUpdateService3WebService::ActionLatestVersion(const Json& conditions, Handler handler)
{
    return GetModelRequest("actionLatestVersion", std::move(handler), conditions);
}

// Takes the same values in the same order as ActionLatestVersion; only the action name sent with
// them differs.
Ptr<DataModelRequest> BundleUpdateService3WebService::ActionLatestVersion1(const Json& appVersion, const Json& platform,
                                                                           const Json& textureQuality,
                                                                           const Json& imageQuality, const Json& tag,
                                                                           const Json& versionHash, const Json& appCode,
                                                                           bool quickCheck, Handler handler)
{
    return Request("actionLatestVersion1",
                   {appVersion, platform, textureQuality, imageQuality, tag, versionHash, appCode, quickCheck},
                   std::move(handler));
}

Ptr<DataModelRequest> BundleUpdateService3WebService::ActionLatestVersion1(const Json& conditions, Handler handler)
{
    return GetModelRequest("actionLatestVersion1", std::move(handler), conditions);
}

// Both members are const, so the name and the model are fixed for the object's life. Reaching the
// other model takes a new object.
GeneralBundleUpdateServiceWebService::GeneralBundleUpdateServiceWebService(std::string updateServiceDmName,
                                                                           RequestMethods requestMethod)
    : UpdateServiceDmName(std::move(updateServiceDmName)), RequestMethod(requestMethod)
{
}

// Gives the key under which the chosen model expects the application's name. AppCode gives
// "app_code" and DomainModel gives "update_service_dm".
const char* GeneralBundleUpdateServiceWebService::NameCondition() const
{
    switch (RequestMethod) {
    case RequestMethods::AppCode: return "app_code";
    case RequestMethods::DomainModel: return "update_service_dm";
    }
    // Reached only when the field holds a number outside the enum, for example from a cast. A new
    // enumerator also ends up here until it gets a case above.
    throw NotSupportedError("The request method {} is not supported", static_cast<int>(RequestMethod));
}

Ptr<DataModelRequest> GeneralBundleUpdateServiceWebService::ActionLatestVersion(
    const std::string& appVersion, const std::string& platform, const std::string& textureQuality,
    const std::string& imageQuality, const Json& tag, const std::string& versionHash, bool quickCheck,
    Handler handler) const
{
    // Called only for its exception; the returned key is not needed, as the name goes by position.
    // Without this call an unsupported method would fall through to the older model below.
    NameCondition();
    // The model is a temporary that is destroyed when the return statement ends, while the request
    // lives on with the caller. The plain strings are converted to Json on the way in.
    if (RequestMethod == RequestMethods::AppCode)
        return BundleUpdateService3WebService().ActionLatestVersion(appVersion, platform, textureQuality, imageQuality,
                                                                    tag, versionHash, UpdateServiceDmName, quickCheck,
                                                                    std::move(handler));
    return BundleUpdateServiceWebService().ActionLatestVersion(appVersion, platform, textureQuality, imageQuality, tag,
                                                               versionHash, UpdateServiceDmName, quickCheck,
                                                               std::move(handler));
}

Ptr<DataModelRequest> GeneralBundleUpdateServiceWebService::ActionLatestVersion1(
    const std::string& appVersion, const std::string& platform, const std::string& textureQuality,
    const std::string& imageQuality, const Json& tag, const std::string& versionHash, bool quickCheck,
    Handler handler) const
{
    NameCondition();
    if (RequestMethod == RequestMethods::AppCode)
        return BundleUpdateService3WebService().ActionLatestVersion1(appVersion, platform, textureQuality, imageQuality,
                                                                     tag, versionHash, UpdateServiceDmName, quickCheck,
                                                                     std::move(handler));
    // The older model declares a single action, so this branch sends the same request as
    // ActionLatestVersion would. Callers that need the second action must use AppCode.
    return BundleUpdateServiceWebService().ActionLatestVersion(appVersion, platform, textureQuality, imageQuality, tag,
                                                               versionHash, UpdateServiceDmName, quickCheck,
                                                               std::move(handler));
}

Ptr<DataModelRequest> GeneralBundleUpdateServiceWebService::ActionLatestVersion(Json conditions, Handler handler) const
{
    const char* name = NameCondition();
    // Anything that is not a table, null included, is replaced by an empty one, so the request
    // then carries only the application's name.
    if (!conditions.IsTable())
        conditions = Json::Table();
    // Overwrites a value the caller put under this key, but leaves the other model's key alone.
    // With AppCode, a caller's "app_code" is replaced while an "update_service_dm" stays in the
    // conditions.
    conditions.Set(name, UpdateServiceDmName);
    if (RequestMethod == RequestMethods::AppCode)
        return BundleUpdateService3WebService().ActionLatestVersion(conditions, std::move(handler));
    return BundleUpdateServiceWebService().ActionLatestVersion(conditions, std::move(handler));
}

}
