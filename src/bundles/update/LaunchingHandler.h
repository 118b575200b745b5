#pragma once

#include "runtime/Ptr.h"

#include <string>

namespace Vessa::WebService {

class GeneralBundleUpdateServiceWebService;
class ParallelBundleUpdateService;
struct CheckForUpdateSettings;

/// The steps that every bundle update service goes through.
class IBundleUpdateServiceLaunchingHandler {
public:
    virtual ~IBundleUpdateServiceLaunchingHandler() = default;

    virtual void OnSetupStart() = 0;
    virtual void OnSetupFailure() = 0;
    virtual void OnSetupComplete() = 0;
    virtual void OnCheckForUpdateStart() = 0;
    virtual void OnCheckForUpdateFailure() = 0;
    virtual void OnCheckForUpdateComplete() = 0;
};

/// Whoever drives a launch with the parallel service. The hooks are posted to the main thread, in order.
class IParallelBundleUpdateServiceLaunchingHandler : public IBundleUpdateServiceLaunchingHandler {
public:
    /// Configures the handler; the service never calls it.
    virtual void Init() = 0;
    virtual void OnInitialDownloadStart() = 0;
    virtual void OnInitialDownloadFailure() = 0;
    virtual void OnInitialDownloadComplete() = 0;
    virtual void OnNotEnoughContentToProceedAndNoInternetConnection() = 0;
    virtual void OnEnterGame() = 0;

    /// Set while this is that service's handler.
    Ptr<WebService::ParallelBundleUpdateService> ParallelBundleUpdateService;
};

/// The base of a game's own launching handler.
class AbstractParallelBundleUpdateServiceLaunchingHandler : public IParallelBundleUpdateServiceLaunchingHandler {
public:
    Ptr<WebService::ParallelBundleUpdateService> GetParallelBundleUpdateService() const
    {
        return ParallelBundleUpdateService;
    }
    void SetParallelBundleUpdateService(Ptr<WebService::ParallelBundleUpdateService> service)
    {
        ParallelBundleUpdateService = std::move(service);
    }
    void Init() override = 0;
};

namespace IParallelBundleUpdateServiceLaunchingHandlerExtensions {

/// The one service of those settings, with this handler.
Ptr<ParallelBundleUpdateService>
ApplySettings(const Ptr<IParallelBundleUpdateServiceLaunchingHandler>& launchingHandler,
              const std::string& updateServiceDmName, const CheckForUpdateSettings& settings,
              const std::string& bundleName, bool autoSetup);
/// The same, asking the update server through the given service.
Ptr<ParallelBundleUpdateService>
ApplySettings(const Ptr<IParallelBundleUpdateServiceLaunchingHandler>& launchingHandler,
              const Ptr<GeneralBundleUpdateServiceWebService>& updateServiceWS, const CheckForUpdateSettings& settings,
              const std::string& bundleName, bool autoSetup);

}

}
