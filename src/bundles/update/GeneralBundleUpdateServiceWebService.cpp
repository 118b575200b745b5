#include "bundles/update/GeneralBundleUpdateServiceWebService.h"

#include "net/datamodel/DataModel.h"
#include "runtime/Error.h"

namespace Vessa::WebService {
namespace {

using Net::Datamodel::DataModel;

DataModel BundleUpdateServiceWebService()
{
    return {"MobileApplication_BundleUpdateService", "",
            "actionLatestVersion:app_version,platform,texture_quality,image_quality,tag,version_hash,update_service_dm,"
            "quick_check"};
}

DataModel BundleUpdateService3WebService()
{
    return {"MobileApplication_BundleUpdateService3", "",
            "actionLatestVersion:app_version,platform,texture_quality,image_quality,tag,version_hash,app_code,"
            "quick_check;actionLatestVersion1:app_version,platform,texture_quality,image_quality,tag,version_hash,"
            "app_code,quick_check"};
}

}

GeneralBundleUpdateServiceWebService::GeneralBundleUpdateServiceWebService(std::string updateServiceDmName,
                                                                           RequestMethods requestMethod)
    : UpdateServiceDmName(std::move(updateServiceDmName)), RequestMethod(requestMethod)
{
}

const char* GeneralBundleUpdateServiceWebService::NameCondition() const
{
    switch (RequestMethod) {
    case RequestMethods::AppCode: return "app_code";
    case RequestMethods::DomainModel: return "update_service_dm";
    }
    throw NotSupportedError("The request method {} is not supported", static_cast<int>(RequestMethod));
}

Ptr<Net::Datamodel::DataModelRequest> GeneralBundleUpdateServiceWebService::Call(const std::string& action,
                                                                                 std::vector<Json> arguments,
                                                                                 Handler handler) const
{
    NameCondition();
    DataModel model =
        RequestMethod == RequestMethods::AppCode ? BundleUpdateService3WebService() : BundleUpdateServiceWebService();
    const std::string name = RequestMethod == RequestMethods::AppCode ? action : "actionLatestVersion";
    return model.Request(name, std::move(arguments), std::move(handler));
}

Ptr<Net::Datamodel::DataModelRequest> GeneralBundleUpdateServiceWebService::ActionLatestVersion(
    const std::string& appVersion, const std::string& platform, const std::string& textureQuality,
    const std::string& imageQuality, const Json& tag, const std::string& versionHash, bool quickCheck,
    Handler handler) const
{
    return Call("actionLatestVersion",
                {appVersion, platform, textureQuality, imageQuality, tag, versionHash, UpdateServiceDmName, quickCheck},
                std::move(handler));
}

Ptr<Net::Datamodel::DataModelRequest> GeneralBundleUpdateServiceWebService::ActionLatestVersion1(
    const std::string& appVersion, const std::string& platform, const std::string& textureQuality,
    const std::string& imageQuality, const Json& tag, const std::string& versionHash, bool quickCheck,
    Handler handler) const
{
    return Call("actionLatestVersion1",
                {appVersion, platform, textureQuality, imageQuality, tag, versionHash, UpdateServiceDmName, quickCheck},
                std::move(handler));
}

Ptr<Net::Datamodel::DataModelRequest> GeneralBundleUpdateServiceWebService::ActionLatestVersion(Json conditions,
                                                                                                Handler handler) const
{
    if (!conditions.IsTable())
        conditions = Json::Table();
    conditions.Set(NameCondition(), UpdateServiceDmName);
    DataModel model =
        RequestMethod == RequestMethods::AppCode ? BundleUpdateService3WebService() : BundleUpdateServiceWebService();
    return model.GetModelRequest("actionLatestVersion", std::move(handler), conditions);
}

}
