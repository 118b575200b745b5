#pragma once

#include "bundles/update/BundleUpdateService.h"
#include "engine/scene/Component.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::WebService {

/// Which product's update service a controller asks; `Custom` takes `BundleUpdateServiceDmName` as it stands.
enum class BundleUpdateServiceSupportedProject { Custom, Qoxa };
DESCRIBE_ENUM(BundleUpdateServiceSupportedProject, Custom, Qoxa)

/// Sets the version of the chosen skin's details, if there are any.
void ReplaceApplicationVersion(const std::string& version);

/// A scene object's bundle update service of type T: the settings as fields, the service made on the first frame
/// after `Init`, and the questions forwarded to it once it is initialised. Main thread.
template <class T> class AbstractBundleUpdateServiceController : public Component {
public:
    BundleUpdateServiceSupportedProject TargetProject = BundleUpdateServiceSupportedProject::Qoxa;
    WebService::TextureQuality TextureQuality = WebService::TextureQuality::hd;
    int ImageQuality = 2;
    BuildPlatform::Platform Platform = BuildPlatform::Platform::ggl;
    std::string VersionHash;
    /// Replaces the application's version before the service is made, when set.
    std::string ApplicationVersion;
    std::string BundleName;
    int ExtractTimeout = 10;
    int DownloadTimeout = 10;
    int CheckForUpdateTimeout = 30;
    std::string BundleUpdateServiceDmName;
    bool AutoSetup = false;

    bool IsInitialized() const { return _isInitialized; }
    bool CanInitialize() const { return _canInitialize; }

    void ApplySettings(BundleUpdateServiceSupportedProject targetProject, WebService::TextureQuality textureQuality,
                       int imageQuality, BuildPlatform::Platform platform, std::string versionHash,
                       std::string applicationVersion, std::string bundleName, int extractTimeout, int downloadTimeout,
                       int checkForUpdateTimeout, std::string bundleUpdateServiceDmName, bool autoSetup)
    {
        TargetProject = targetProject;
        TextureQuality = textureQuality;
        ImageQuality = imageQuality;
        Platform = platform;
        VersionHash = std::move(versionHash);
        ApplicationVersion = std::move(applicationVersion);
        BundleName = std::move(bundleName);
        ExtractTimeout = extractTimeout;
        DownloadTimeout = downloadTimeout;
        CheckForUpdateTimeout = checkForUpdateTimeout;
        BundleUpdateServiceDmName = std::move(bundleUpdateServiceDmName);
        AutoSetup = autoSetup;
    }

    /// Made on first use from the settings.
    Ptr<T> GetBundleUpdateService()
    {
        if (_bundleUpdateService)
            return _bundleUpdateService;
        if (TargetProject != BundleUpdateServiceSupportedProject::Custom)
            BundleUpdateServiceDmName = fmt::format("Taliko_Domain_Model_{0}_UpdateService", EnumName(TargetProject));
        if (!ApplicationVersion.empty())
            ReplaceApplicationVersion(ApplicationVersion);
        CheckForUpdateSettings settings;
        settings.Platform = Platform;
        settings.TextureQuality = TextureQuality;
        settings.ImageQuality = ImageQuality;
        settings.VersionHash = VersionHash;
        _bundleUpdateService = CreateBundleUpdateService(BundleUpdateServiceDmName, settings, BundleName, AutoSetup);
        return _bundleUpdateService;
    }

    void ResetBundleUpdateService()
    {
        _bundleUpdateService = nullptr;
        _canInitialize = false;
        _isInitialized = false;
    }

    /// The service is made, and `OnInit` runs, on a later frame.
    virtual void Init()
    {
        if (_isInitialized)
            return Warn("Cannot proceed another Init() call, service is already initialized?");
        if (_canInitialize)
            return Warn("Cannot proceed another Init() call, another Init() process is still running?");
        _canInitialize = true;
    }

    void Setup()
    {
        if (!_isInitialized)
            return Warn("cannot execute Setup(), it is not initialized!");
        _bundleUpdateService->Setup();
    }
    void SetupAsync()
    {
        if (!_isInitialized)
            return Warn("cannot execute SetupAsync(), it is not initialized!");
        _bundleUpdateService->SetupAsync();
    }
    void CheckForUpdate()
    {
        if (!_isInitialized)
            return Warn("cannot execute CheckForUpdate(), it is not initialized!");
        _bundleUpdateService->CheckForUpdate();
    }
    bool IsSetupComplete()
    {
        if (!_isInitialized) {
            Warn("cannot execute IsSetupComplete, it is not initialized!");
            return false;
        }
        return _bundleUpdateService->IsSetupComplete();
    }
    bool IsCheckForUpdateComplete()
    {
        if (!_isInitialized) {
            Warn("cannot execute IsCheckForUpdateComplete, it is not initialized!");
            return false;
        }
        return _bundleUpdateService->IsCheckForUpdateComplete();
    }
    bool IsBundleReady(const BundleUpdateService::Tags& bundleTags)
    {
        if (!_isInitialized) {
            Warn("cannot execute IsBundleReady(), it is not initialized!");
            return false;
        }
        return _bundleUpdateService->IsBundleReady(bundleTags);
    }

protected:
    virtual Ptr<T> CreateBundleUpdateService(const std::string& bundleUpdateServiceDmName,
                                             const CheckForUpdateSettings& settings, const std::string& bundleName,
                                             bool autoSetup)
    {
        return BundleUpdateService::GetOrCreate<T>(bundleUpdateServiceDmName, settings, bundleName, autoSetup);
    }

    /// Run from the main thread's queue, once the service exists.
    virtual void OnInit() {}
    virtual void OnUpdate() {}
    virtual void OnAwake() {}
    virtual void OnStart() {}

    void Warn(std::string_view message) const { VessaDebugTrace::TaggedWarning(TypeName(), message); }
    virtual std::string_view TypeName() const = 0;

    void OnCreate() override { OnAwake(); }
    void OnFirstFrame() override { OnStart(); }

private:
    void OnFrame() override
    {
        const auto dispatcher = Threading::UIThreadDispatcher::Instance();
        if (_canInitialize) {
            // A service that cannot be made yet leaves the rest of the frame's work for a later frame.
            if (!GetBundleUpdateService())
                return;
            if (!_isInitialized) {
                _isInitialized = true;
                if (dispatcher)
                    dispatcher->EnqueueOnMainThread(Weak(this, [this] { OnInit(); }));
            }
        }
        if (dispatcher)
            dispatcher->EnqueueOnMainThread(Weak(this, [this] { OnUpdate(); }));
    }

    Ptr<T> _bundleUpdateService;
    bool _isInitialized = false;
    bool _canInitialize = false;
};

}
