#pragma once

#include "bundles/update/CheckForUpdateSettings.h"
#include "net/datamodel/DataModel.h"
#include "net/datamodel/DataModelRequest.h"
#include "runtime/formats/Json.h"

namespace Vessa::WebService {

/// The older model of the bundle-update server, which knows the application by its domain model's name.
class BundleUpdateServiceWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;

    BundleUpdateServiceWebService();

    Call ActionLatestVersion(const Json& appVersion, const Json& platform, const Json& textureQuality,
                             const Json& imageQuality, const Json& tag, const Json& versionHash,
                             const Json& updateServiceDm, bool quickCheck, Handler handler);
    Call ActionLatestVersion(const Json& conditions, Handler handler);
};

/// The newer model, which knows the application by its app code and has a second action.
class BundleUpdateService3WebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;

    BundleUpdateService3WebService();

    Call ActionLatestVersion(const Json& appVersion, const Json& platform, const Json& textureQuality,
                             const Json& imageQuality, const Json& tag, const Json& versionHash, const Json& appCode,
                             bool quickCheck, Handler handler);
    Call ActionLatestVersion(const Json& conditions, Handler handler);
    Call ActionLatestVersion1(const Json& appVersion, const Json& platform, const Json& textureQuality,
                              const Json& imageQuality, const Json& tag, const Json& versionHash, const Json& appCode,
                              bool quickCheck, Handler handler);
    Call ActionLatestVersion1(const Json& conditions, Handler handler);
};

/// The bundle-update server, by the request method: "MobileApplication_BundleUpdateService3" with the name as its
/// "app_code", or "MobileApplication_BundleUpdateService" with it as "update_service_dm". Each call is built on a
/// model of its own and handed back uncommitted: the caller sets its priority and error handler and commits it.
class GeneralBundleUpdateServiceWebService : public Object {
public:
    using Handler = Net::Datamodel::JsonResponseHandler;

    GeneralBundleUpdateServiceWebService(std::string updateServiceDmName, RequestMethods requestMethod);

    const std::string UpdateServiceDmName;
    const RequestMethods RequestMethod;

    /// "tag" goes as it is given, null included.
    Ptr<Net::Datamodel::DataModelRequest>
    ActionLatestVersion(const std::string& appVersion, const std::string& platform, const std::string& textureQuality,
                        const std::string& imageQuality, const Json& tag, const std::string& versionHash,
                        bool quickCheck, Handler handler) const;
    /// The caller's conditions, which may be null, with the name in place of any it holds.
    Ptr<Net::Datamodel::DataModelRequest> ActionLatestVersion(Json conditions, Handler handler) const;
    /// The older model has no second action, and takes its first.
    Ptr<Net::Datamodel::DataModelRequest>
    ActionLatestVersion1(const std::string& appVersion, const std::string& platform, const std::string& textureQuality,
                         const std::string& imageQuality, const Json& tag, const std::string& versionHash,
                         bool quickCheck, Handler handler) const;

private:
    const char* NameCondition() const;
};

/// Always the newer model, with its app code.
class GeneralBundleUpdateServiceWebService3 : public GeneralBundleUpdateServiceWebService {
public:
    explicit GeneralBundleUpdateServiceWebService3(std::string updateServiceAppCode)
        : GeneralBundleUpdateServiceWebService(std::move(updateServiceAppCode), RequestMethods::AppCode)
    {
    }

    const std::string& UpdateServiceAppCode() const { return UpdateServiceDmName; }
};

}
